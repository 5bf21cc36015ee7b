/*
 * Collects readiness per descriptor in a small list that is searched linearly.
 */
#include "platform/os/Run.h"

// Marks for the same descriptor are merged, so a readable mark followed by a writable one leaves
// both set.
void Ready::Mark(int fd, bool bReadable, bool bWritable) {
    for (Item& item : m_items) {
        if (item.fd == fd) {
            item.bReadable = item.bReadable || bReadable;
            item.bWritable = item.bWritable || bWritable;
            return;
        }
    }
    m_items.push_back({fd, bReadable, bWritable});
}

// A descriptor that was never marked counts as not ready.
bool Ready::Readable(int fd) const {
    for (const Item& item : m_items)
        if (item.fd == fd)
            return item.bReadable;
    return false;
}

bool Ready::Writable(int fd) const {
    for (const Item& item : m_items)
        if (item.fd == fd)
            return item.bWritable;
    return false;
}
