// The command line that joins a QuakeWorld server: the program's directory,
// QWCmdLine and "+connect a.b.c.d:port". The address is written from the
// record's own numbers, never from anything the server sent; a QuakeWorld
// client takes no mod on its command line (it follows the server's).
#pragma once

#include "servers/ServerAddress.h"

#include <cstddef>
#include <vector>

// The directory is escaped as BuildGameCommandLine does. False when the
// address is no IPv4 one or the line does not fit the buffer.
// With proxies, "+set cl_proxyaddr p1:port[@p2:port]" goes before the
// connect: the client connects to the first proxy, which passes the game on
// along the rest. Every hop must be IPv4, and at most two.
bool BuildQwCommandLine(const char* pszProgramDir, const char* pszCmdLine,
                        const ServerAddress& address, char* line, std::size_t size,
                        const std::vector<ServerAddress>& proxies = {});
