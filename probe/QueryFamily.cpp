#include "probe/QueryFamily.h"

#include "servers/ServerInfo.h"

QueryFamily KnownFamily(const CServerInfo& info) {
    if (info.m_bSpeaksInfo)
        return QueryFamily::TextQueries;
    if (info.m_bSpeaksRequest)
        return QueryFamily::NetQuake;
    return QueryFamily::Unknown;
}

void NoteFamily(CServerInfo& info, QueryFamily family) {
    info.m_bSpeaksInfo = family == QueryFamily::TextQueries;
    info.m_bSpeaksRequest = family == QueryFamily::NetQuake;
}
