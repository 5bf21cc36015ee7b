// The qw:// links of the pages players use: "qw://host:port/" joins,
// "qw://host:port/observe" spectates, "qw://<id>@<host>:<port>/qtvplay"
// watches a QTV relay's stream.
#pragma once

#include "servers/WaysIn.h"

#include <cstdint>
#include <string>

struct QwLink {
    WayIn way = WayIn::Join;
    std::string host; // a name, a dotted quad, or a bracketed IPv6 address
    std::uint16_t port = 0;
    std::string stream; // "<id>@<host>:<port>" for WatchQtv, else ""
};

// Reads a link: the scheme (any case), a host, a port 1 to 65535, and one of
// the actions ("" or "/", "/observe", "/qtvplay", with an optional trailing
// "/"); the stream's id only before a qtvplay host. False, with *pLink
// untouched, for anything else: another scheme, no port, a user, a query,
// a fragment, an action of another name, a byte no host has.
bool ParseQwLink(const std::string& text, QwLink* pLink);

// The one line that tells a refused link.
std::string RefusedLinkText(const std::string& text);
