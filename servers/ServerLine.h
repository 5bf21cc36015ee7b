// The display line of a server: ping in columns 0 to 3, the address in
// columns 9 to 29, so lines sorted as text come in order of ping. Every field
// keeps its width, so a long map name never pushes the players out of line.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>

// The players are those the list counts: bots only with bCountBots (the
// CountBots setting).
void FormatServerLine(const CServerInfo* pInfo, char* pszBuffer, std::size_t nSize = 256,
                      bool bCountBots = false);
