// A qw:// link, from the command line or handed over by a second start.
#include "app/Commands.h"
#include "app/Context.h"
#include "app/Views.h"
#include "platform/os/MessageBox.h"
#include "servers/QwLink.h"
#include "servers/ServerList.h"

bool FollowLink(CVarnContext& ctx, const std::string& text) {
    QwLink link;
    if (!ParseQwLink(text, &link)) {
        const std::string refused = RefusedLinkText(text);
        ShowStatus(ctx, refused);
        ::MessageBox(refused.c_str(), nullptr, BoxButtons::Ok, BoxIcon::Error);
        return false;
    }
    const std::string address = link.host + ":" + std::to_string(link.port);
    CServerInfo* pInfo = AddByAddress(ctx, address.c_str());
    if (!pInfo || !ctx.pView)
        return false;
    // The link says what the server speaks, even while it has not answered.
    if (pInfo->m_family == ProtocolFamily::Unknown)
        pInfo->m_family = ProtocolFamily::QuakeWorld;
    const ServerId id = pInfo->m_id;
    for (int i = 0; i < ctx.pView->LineCount(); ++i)
        if (ctx.pView->ServerOfLine(i) == id)
            ctx.pView->SelectLine(i);
    return EnterServer(ctx, id, link.way, link.stream);
}
