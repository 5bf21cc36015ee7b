// Small helpers shared by the fuzz checks and their regression tests.
#pragma once

#include "servers/ServerList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzcheck {

// Deletes every record, so each input starts from an empty list and memory
// stays bounded over millions of inputs.
inline void ClearServerList() {
    while (g_ServerList.GetCount() > 0) {
        CServerList::POSITION pos = g_ServerList.GetHeadPosition();
        g_ServerList.RemoveServer(g_ServerList.GetNext(pos)->m_addr);
    }
}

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

// The fuzz targets stop at the first broken property, naming it.
inline void Require(const std::string& failure) {
    if (!failure.empty()) {
        std::fprintf(stderr, "property broken: %s\n", failure.c_str());
        std::abort();
    }
}

} // namespace fuzzcheck
