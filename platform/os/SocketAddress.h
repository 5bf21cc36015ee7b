// Filling and reading the kernel's socket addresses of either family.
#pragma once

#include "platform/os/NetIp.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

// to gets ip:port; returns the length to hand to the kernel.
socklen_t FillSocketAddress(const NetIp& ip, std::uint16_t port, sockaddr_storage& to);

// The address and port of from; false when it is of neither family.
bool ReadSocketAddress(const sockaddr_storage& from, NetIp& ip, std::uint16_t& port);
