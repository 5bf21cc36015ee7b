/*
 * Decides whether a server qualifies for a slot wait and words the status lines for a wait under
 * way and for its end. The formatters write into the caller's buffer, within the size given.
 */
#include "app/SlotWait.h"
#include "app/SlotWaitRun.h"
#include "platform/os/BoundedText.h"
#include "servers/ServerList.h"

bool SlotWaitFits(const CServerList& servers, ServerId id) {
    const CServerInfo* record = servers.GetServer(id);
    // The null test must come first, as the rest reads through the pointer. A server that gave no
    // answer or shows no slot count (0) is refused before HasFreeSlot is asked.
    return record && !record->m_bNoResponse && record->m_nMaxPlayers > 0 &&
           !CSlotWaitRun::HasFreeSlot(*record);
}

void FormatSlotWaiting(const CServerInfo& record, char* text, std::size_t size) {
    if (record.m_bNoResponse)
        FormatText(text, size,
                   "Waiting for a free slot on %s: no answer. Escape or Stop waiting ends the "
                   "wait.",
                   ServerText(record.m_addr).c_str());
    else
        FormatText(text, size,
                   "Waiting for a free slot on %s: %d of %d players. Escape or Stop waiting ends "
                   "the wait.",
                   ServerText(record.m_addr).c_str(), record.m_nPlayers, record.m_nMaxPlayers);
}

void FormatSlotWaitEnd(const char* address, bool bSlotFree, char* text, std::size_t size) {
    if (bSlotFree)
        FormatText(text, size, "A slot is free on %s: joining.", address);
    else
        FormatText(text, size, "The wait for a slot on %s ended.", address);
}
