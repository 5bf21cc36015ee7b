#include "servers/ProxyKind.h"

#include "servers/ServerInfo.h"
#include "servers/ServerKind.h"

// The record's *version, read as the status reply's kind is: one classifier.
bool IsQwfwdProxy(const CServerInfo& info) {
    if (info.m_family != ProtocolFamily::QuakeWorld)
        return false;
    for (const ServerRule& rule : info.m_rules)
        if (rule.key == "*version")
            return KindOfVersion(rule.value) == ServerKind::Proxy;
    return false;
}
