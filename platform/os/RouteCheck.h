// Whether this machine has a way to an address, asked of the kernel without
// sending anything: a UDP socket is connected to it, which looks up the
// route and a source address. A machine without IPv6 (no address, or
// disable_ipv6) fails here for every IPv6 address.
#pragma once

#include "platform/os/NetIp.h"

class CRouteCheck {
public:
    CRouteCheck() = default;
    ~CRouteCheck();
    CRouteCheck(const CRouteCheck&) = delete;
    CRouteCheck& operator=(const CRouteCheck&) = delete;

    // False with *pError (when given) set when the kernel has no route or no
    // source address for ip, or the family is not there at all.
    bool Reaches(const NetIp& ip, int* pError = nullptr);

private:
    int m_fd4 = -1;
    int m_fd6 = -1;
};

// The errors that say the machine has no way to a family or network, as
// opposed to a refusal of one host.
bool IsNoRouteError(int error);
