/*
 * Counts the lines shown and times the first after an empty list.
 */
#include "bench/TimedView.h"

namespace bench {

int TimedView::ShowLine(ServerId, const char*) {
    if (m_nLines++ == 0)
        m_firstLine = Steady::now();
    return 0;
}

} // namespace bench
