#include "servers/ServerLine.h"

#include "platform/os/BoundedText.h"

void FormatServerLine(const CServerInfo* p, char* pszBuffer, std::size_t nSize) {
    if (p->m_bNoResponse)
        FormatText(pszBuffer, nSize, "%4d %3d %-21.21s No response", p->m_nPing, p->m_nTimeouts,
                   p->m_szAddress);
    else
        FormatText(pszBuffer, nSize, "%4d %3d %-21.21s %-16.16s %-8.8s %2d of %2d", p->m_nPing,
                   p->m_nTimeouts, p->m_szAddress, p->m_szHostName, p->m_szMapName, p->m_nPlayers,
                   p->m_nMaxPlayers);
}
