// Small helpers shared by the fuzz checks and their regression tests.
#pragma once

#include "servers/ServerList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace fuzzcheck {

// True when the field holds its terminator inside its width.
template <std::size_t N> bool Terminated(const char (&field)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (field[i] == '\0')
            return true;
    return false;
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The datagrams of an input: each its length in two bytes (high first) and
// its bytes; a last one cut short is taken as it is. Each comes as a copy of
// exactly its size, so that any read behind it is seen.
class InputDatagrams {
public:
    InputDatagrams(const std::uint8_t* data, std::size_t size, std::size_t at = 0)
        : m_data(data), m_size(size), m_at(at) {}

    // The next datagram, with prefix put before it; false at the end.
    bool Next(const std::uint8_t* prefix = nullptr, std::size_t prefixSize = 0) {
        if (m_at >= m_size)
            return false;
        std::size_t length =
            m_at + 1 < m_size ? (std::size_t{m_data[m_at]} << 8 | m_data[m_at + 1]) : 0;
        m_at += 2;
        if (m_at > m_size)
            return false;
        length = std::min(length, m_size - m_at);
        m_nSize = prefixSize + length;
        m_copy.reset(new std::uint8_t[m_nSize ? m_nSize : 1]);
        if (prefixSize)
            std::memcpy(m_copy.get(), prefix, prefixSize);
        if (length)
            std::memcpy(m_copy.get() + prefixSize, m_data + m_at, length);
        m_at += length;
        return true;
    }
    const std::uint8_t* Data() const { return m_copy.get(); }
    std::size_t Size() const { return m_nSize; }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(Data()), m_nSize); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at;
    std::unique_ptr<std::uint8_t[]> m_copy;
    std::size_t m_nSize = 0;
};

// The fuzz targets stop at the first broken property, naming it.
inline void Require(const std::string& failure) {
    if (!failure.empty()) {
        std::fprintf(stderr, "property broken: %s\n", failure.c_str());
        std::abort();
    }
}

} // namespace fuzzcheck
