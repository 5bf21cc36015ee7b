// The command line that joins a QuakeWorld server: the program's directory,
// QWCmdLine and "+connect a.b.c.d:port". The address is written from the
// record's own numbers, never from anything the server sent; a QuakeWorld
// client takes no mod on its command line (it follows the server's).
#pragma once

#include "servers/ServerAddress.h"

#include <cstddef>

// The directory is escaped as BuildGameCommandLine does. False when the
// address is no IPv4 one or the line does not fit the buffer.
bool BuildQwCommandLine(const char* pszProgramDir, const char* pszCmdLine,
                        const ServerAddress& address, char* line, std::size_t size);
