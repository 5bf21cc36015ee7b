// Address conversion for code that includes no socket header.
#pragma once

#include <cstdint>

constexpr std::uint32_t VARN_INADDR_NONE = 0xffffffffu;

// The dotted address text as an IPv4 address in network byte order, or
// VARN_INADDR_NONE when the platform's conversion refuses it.
std::uint32_t InetAddr(const char* text);

// True when the socket layer can be used at all.
bool SocketsAvailable();
