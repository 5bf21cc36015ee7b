// The display line of a server, its place in the list box, and the filter.
#include "app/Globals.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/ListBox.h"
#include "servers/ServerList.h"

#include <cstring>

void CServerList::FormatServerLine(const CServerInfo* p, char* pszBuffer, std::size_t nSize) const {
    if (p->m_bNoResponse)
        FormatText(pszBuffer, nSize, "%4d %3d %-15.15s No response", p->m_nPing, p->m_nTimeouts,
                   p->m_szAddress);
    else
        FormatText(pszBuffer, nSize, "%4d %3d %-15.15s %-16.16s %-8s %2d of %2d", p->m_nPing,
                   p->m_nTimeouts, p->m_szAddress, p->m_szHostName, p->m_szMapName, p->m_nPlayers,
                   p->m_nMaxPlayers);
}

void CServerList::ShowServer(const CServerInfo* pInfo) const {
    FormatServerLine(pInfo, g_szText, sizeof g_szText);
    if (g_hMainWnd) {
        if (auto* list = static_cast<CListBox*>(g_hMainWnd->GetDlgItem(IDC_SERVERLIST)))
            list->AddString(g_szText);
    }
    PumpMessages();
}

int CServerList::PassesFilter(const CServerInfo* p) const {
    const Settings& s = g_Settings;
    if (s.ServDown && p->m_bNoResponse)
        return 0;
    if (s.ServFull && !(p->m_nPlayers < p->m_nMaxPlayers))
        return 0;
    if (s.ServPing && !(p->m_nPing < s.PingTime))
        return 0;
    if (s.ServTime && !(p->m_nTimeouts < s.TimeOuts))
        return 0;
    if (s.MapStart && std::strncmp(p->m_szMapName, s.MapName, std::strlen(s.MapName)) != 0)
        return 0;
    return 1;
}

void TrimAddress(char* pszBuffer) {
    pszBuffer[15] = '\0';
    for (int i = 14; i >= 1 && pszBuffer[i] == ' '; --i)
        pszBuffer[i] = '\0';
}
