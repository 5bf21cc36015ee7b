// What reading a qw:// link must hold for any text: a link taken has a
// host of plain bytes, a port, and a stream exactly when it is watched, a
// stream the client's command line can take whole; the refusal is one line.
#pragma once

#include "servers/QwLink.h"

#include <cstdint>
#include <string>

namespace fuzzcheck {

inline std::string CheckQwLink(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    QwLink link;
    if (!ParseQwLink(text, &link)) {
        for (const char c : RefusedLinkText(text))
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return "a refusal that is not one plain line";
        return link.host.empty() && link.port == 0 ? std::string() : "a refused link was kept";
    }
    if (link.host.empty() || link.port == 0)
        return "a link without host or port";
    for (const char c : link.host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '[' || c == ']' || c == ':'))
            return "a host byte no host has";
    if ((link.way == WayIn::WatchQtv) != !link.stream.empty())
        return "a stream where none is watched, or none where one is";
    if (!link.stream.empty() && !IsQtvStream(link.stream))
        return "a stream the command line cannot take";
    return {};
}

} // namespace fuzzcheck
