/*
 * Writes and reads the parts of NetQuake control datagrams byte by byte, so the host's byte order
 * does not matter. The length in the header is big-endian, while the words read by ReadLong are
 * little-endian.
 */
#include "probe/ControlPacket.h"

#include <cstring>

namespace control {
void WriteHeader(unsigned char* out, std::size_t n) {
    out[0] = 0x80;
    out[1] = 0x00;
    // A datagram of 300 bytes, 0x012C, stores 0x01 and then 0x2C.
    out[2] = static_cast<unsigned char>(n >> 8 & 0xff);
    out[3] = static_cast<unsigned char>(n & 0xff);
}

bool HasCode(const unsigned char* data, int n, unsigned char code) {
    return data && n > kHeaderSize && data[0] == 0x80 && data[1] == 0x00 &&
           data[kHeaderSize] == code;
}

int SkipText(const unsigned char* data, int n, int offset) {
    if (offset < 0 || offset >= n)
        return -1;
    const void* nul = std::memchr(data + offset, 0, static_cast<std::size_t>(n - offset));
    // A NUL at offset 7 gives 8. The result may equal n, and a further call from there returns -1.
    return nul ? static_cast<int>(static_cast<const unsigned char*>(nul) - data) + 1 : -1;
}

std::int32_t ReadLong(const unsigned char* data, int offset) {
    // Widened to unsigned first, as a high byte shifted by 24 would not fit a signed int.
    const std::uint32_t v = static_cast<std::uint32_t>(data[offset]) |
                            static_cast<std::uint32_t>(data[offset + 1]) << 8 |
                            static_cast<std::uint32_t>(data[offset + 2]) << 16 |
                            static_cast<std::uint32_t>(data[offset + 3]) << 24;
    return static_cast<std::int32_t>(v);
}
} // namespace control
