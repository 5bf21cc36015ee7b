// Between the sockets' peer addresses and the servers' identity.
#pragma once

#include "platform/os/NetIp.h"
#include "servers/ServerAddress.h"

inline NetIp PeerIp(const ServerAddress& address) {
    NetIp ip;
    ip.bIpv6 = !address.IsIpv4();
    ip.bytes = address.AddressBytes();
    return ip;
}

inline ServerAddress PeerAddress(const NetIp& ip, std::uint16_t port) {
    return ip.bIpv6 ? ServerAddress::FromIpv6(ip.bytes, port)
                    : ServerAddress::FromIpv4(ip.Ipv4(), port);
}
