/*
 * Builds a server's fixed-width text line, with a shorter form for one that did not respond.
 */
#include "servers/ServerLine.h"

#include "platform/os/BoundedText.h"
#include "servers/PlayerCount.h"

void FormatServerLine(const CServerInfo* p, char* pszBuffer, std::size_t nSize, bool bCountBots) {
    const std::string address = ServerText(p->m_addr);
    if (p->m_bNoResponse)
        FormatText(pszBuffer, nSize, "%4d %3d %-21.21s No response", p->m_nPing, p->m_nTimeouts,
                   address.c_str());
    else
        FormatText(pszBuffer, nSize, "%4d %3d %-21.21s %-16.16s %-8.8s %2d of %2d", p->m_nPing,
                   p->m_nTimeouts, address.c_str(), p->m_strHostName.c_str(),
                   p->m_strMapName.c_str(), CountedPlayers(*p, bCountBots), p->m_nMaxPlayers);
}
