#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/OneServerProbes.h"
#include "app/RunDriver.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"
#include "sources/ListHostNames.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Longer than the C library's own tries take, so that its answer decides;
// Stop ends the wait sooner.
constexpr int kLookupMs = 20000;

// "host" or "host:port" with a letter in the host, so that a mistyped
// dotted quad is refused rather than looked up.
bool SplitHostName(const char* pszText, std::string& host, std::uint16_t& port) {
    const std::string text(pszText);
    const std::size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    port = kDefaultQuakePort;
    if (colon != std::string::npos &&
        !ParsePort(text.c_str() + colon + 1, text.size() - colon - 1, port))
        return false;
    bool bLetter = false;
    for (const char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return false;
        bLetter = bLetter || std::isalpha(static_cast<unsigned char>(c));
    }
    return bLetter && host.size() < 254;
}

// The server that the text names: an address as it stands, or a host name
// looked up as a run of the loop, so the window is served and Stop ends it.
CServerInfo* AddNamedServer(CVarnContext& ctx, const char* pszAddress, IClock& clock) {
    if (CServerInfo* pInfo = ctx.servers.AddServer(pszAddress))
        return pInfo;
    std::string host;
    std::uint16_t port = kDefaultQuakePort;
    if (!SplitHostName(pszAddress, host, port))
        return nullptr;
    char szText[300];
    FormatText(szText, sizeof szText, "%s: looking up ...", host.c_str());
    SetStatus(szText);
    CHostNameLookups lookup({{host, port}}, kLookupMs, clock);
    CRunDriver driver(clock, &ctx.bStop);
    driver.Add(lookup);
    if (!driver.RunToEnd()) {
        FormatText(szText, sizeof szText, "%s: lookup stopped", host.c_str());
        SetStatus(szText);
        return nullptr;
    }
    const std::vector<ServerAddress> found = lookup.Found();
    if (found.empty()) {
        FormatText(szText, sizeof szText, "%s: host name not found", host.c_str());
        SetStatus(szText);
        return nullptr;
    }
    return ctx.servers.AddServer(found.front());
}
} // namespace

CServerInfo* AddByAddress(CVarnContext& ctx, const char* pszAddress) {
    CCommandScope scope(ctx.commands);
    if (!scope || !ctx.pView)
        return nullptr;
    IBrowserView& view = *ctx.pView;
    ctx.bStop = 0;
    if (!pszAddress)
        return nullptr;
    std::string host;
    std::uint16_t port = 0;
    const bool bName = SplitHostName(pszAddress, host, port);
    CServerInfo* pInfo = AddNamedServer(ctx, pszAddress, view.Clock());
    if (!pInfo) {
        // A name's own failure has been told already.
        if (bName)
            return nullptr;
        char szText[192];
        ServerAddress typed;
        if (ParseServerText(pszAddress, std::strlen(pszAddress), typed))
            FormatText(szText, sizeof szText,
                       "%.48s is no server's address (multicast, broadcast or 0.0.0.0/8)",
                       pszAddress);
        else
            FormatText(szText, sizeof szText,
                       "%.48s is no server address (a.b.c.d[:port], [v6][:port] or a host "
                       "name[:port])",
                       pszAddress);
        SetStatus(szText);
        return nullptr;
    }
    // A server added again gets one fresh line, not a second one beside the
    // old.
    for (int i = view.LineCount() - 1; i >= 0; --i)
        if (view.ServerOfLine(i) == pInfo->m_id)
            view.RemoveLine(i);
    QueryServer(ctx.settings, pInfo, ctx.settings.QueryResp, view.Clock(), &ctx.bStop);
    char szLine[256];
    if (ShowIfPasses(ctx, view, pInfo)) {
        FormatText(szLine, sizeof szLine,
                   pInfo->m_bNoResponse ? "%s added, but it did not answer" : "%s added",
                   ServerText(pInfo->m_addr).c_str());
        SetStatus(szLine);
    } else {
        FormatText(szLine, sizeof szLine, "%s added, but it does not pass the filters",
                   ServerText(pInfo->m_addr).c_str());
        SetStatus(szLine);
    }
    view.EnableCommand(CommandButton::Save, view.LineCount() > 0);
    return pInfo;
}
