// The NetQuake control packets of the details walk: the 4-byte header (the
// control flag and the datagram's length, big-endian), a code, a body.
#pragma once

#include <cstddef>
#include <cstdint>

namespace control {
constexpr int kHeaderSize = 4;
constexpr unsigned char kPlayerInfoRequest = 3;
constexpr unsigned char kRuleInfoRequest = 4;
constexpr unsigned char kPlayerInfoReply = 0x84;
constexpr unsigned char kRuleInfoReply = 0x85;

// Writes the header for a datagram of n bytes into out[0..3].
void WriteHeader(unsigned char* out, std::size_t n);

// True when the n bytes begin with a control header and the code.
bool HasCode(const unsigned char* data, int n, unsigned char code);

// The offset just past the NUL of the text at offset, or -1 when the text
// has no NUL inside the n bytes.
int SkipText(const unsigned char* data, int n, int offset);

// A 32-bit little-endian word at offset (which the caller has checked).
std::int32_t ReadLong(const unsigned char* data, int offset);
} // namespace control
