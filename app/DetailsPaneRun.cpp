#include "app/DetailsPaneRun.h"

bool CDetailsPaneRun::Show(const CServerInfo& info) {
    if (m_run && m_run->Details().server.m_addr == info.m_addr)
        return Follow(info);
    Begin(info);
    return true;
}

bool CDetailsPaneRun::Follow(const CServerInfo& info) {
    if (!m_run || m_run->Details().server.m_addr != info.m_addr)
        return false;
    // A family the list forgot after one silence is no reason to start
    // over; one it learnt means the run has been asking the wrong way.
    const ProtocolFamily asked = m_run->Details().server.m_family;
    if (info.m_family == ProtocolFamily::Unknown || info.m_family == asked)
        return false;
    Begin(info);
    return true;
}

bool CDetailsPaneRun::Refresh() {
    if (!m_run)
        return false;
    const CServerInfo server = m_run->Details().server;
    Begin(server);
    return true;
}

void CDetailsPaneRun::Begin(const CServerInfo& info) {
    if (m_run && m_beforeReplace)
        m_beforeReplace();
    m_run = std::make_unique<CDetailsRun>(info, m_options, m_clock);
}
