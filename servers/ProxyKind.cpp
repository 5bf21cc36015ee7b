#include "servers/ProxyKind.h"

#include "servers/ServerInfo.h"

bool IsQwfwdProxy(const CServerInfo& info) {
    if (info.m_family != ProtocolFamily::QuakeWorld)
        return false;
    for (const ServerRule& rule : info.m_rules)
        if (rule.key == "*version")
            return rule.value.rfind("qwfwd", 0) == 0;
    return false;
}
