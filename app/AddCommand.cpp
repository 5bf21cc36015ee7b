#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/OneServerProbes.h"
#include "app/RunDriver.h"
#include "app/Settings.h"
#include "app/ShowServer.h"
#include "app/Views.h"
#include "platform/os/BoundedText.h"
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
// looked up as a run of the command's driver, so the window is served and
// Stop ends it.
CServerInfo* AddNamedServer(CVarnContext& ctx, const char* pszAddress, CRunDriver& driver) {
    if (CServerInfo* pInfo = ctx.servers.AddServer(pszAddress))
        return pInfo;
    std::string host;
    std::uint16_t port = kDefaultQuakePort;
    if (!SplitHostName(pszAddress, host, port))
        return nullptr;
    ShowStatus(ctx, host + ": looking up ...");
    CHostNameLookups lookup({{host, port}}, kLookupMs, driver.Clock());
    driver.Add(lookup);
    const bool bWhole = driver.RunToEnd();
    driver.Remove(lookup);
    if (!bWhole) {
        ShowStatus(ctx, host + ": lookup stopped");
        return nullptr;
    }
    const std::vector<ServerAddress> found = lookup.Found();
    if (found.empty()) {
        ShowStatus(ctx, host + ": host name not found");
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
    // The lookup and the query, one after the other, on the command's one driver.
    CRunDriver driver(view.Clock(), &ctx.bStop);
    CServerInfo* pInfo = AddNamedServer(ctx, pszAddress, driver);
    if (!pInfo) {
        // A name's own failure has been told already.
        if (bName)
            return nullptr;
        // The typed text is cut to 48 characters, so the reason stays in view.
        ServerAddress typed;
        if (ParseServerText(pszAddress, std::strlen(pszAddress), typed))
            ShowStatus(ctx, FormatString(
                                "%.48s is no server's address (multicast, broadcast or 0.0.0.0/8)",
                                pszAddress));
        else
            ShowStatus(ctx, FormatString("%.48s is no server address (a.b.c.d[:port], [v6][:port] "
                                         "or a host name[:port])",
                                         pszAddress));
        return nullptr;
    }
    // A server added again gets one fresh line, not a second one beside the
    // old.
    for (int i = view.LineCount() - 1; i >= 0; --i)
        if (view.ServerOfLine(i) == pInfo->m_id)
            view.RemoveLine(i);
    QueryServer(ctx.settings, pInfo, ctx.settings.QueryResp, view.Clock(), &driver);
    const std::string address = ServerText(pInfo->m_addr);
    if (ShowIfPasses(ctx, view, pInfo))
        ShowStatus(ctx,
                   address + (pInfo->m_bNoResponse ? " added, but it did not answer" : " added"));
    else
        ShowStatus(ctx, address + " added, but it does not pass the filters");
    view.EnableCommand(CommandButton::Save, view.LineCount() > 0);
    return pInfo;
}
