// The command line that joins a QuakeWorld server: the program's directory,
// QWCmdLine and "+connect a.b.c.d:port". The address is written from the
// record's own numbers, never from anything the server sent; a QuakeWorld
// client takes no mod on its command line (it follows the server's).
#pragma once

#include "servers/ServerAddress.h"
#include "servers/WaysIn.h"

#include <cstddef>
#include <string>
#include <vector>

// The directory is escaped as BuildGameCommandLine does. False when the
// address is no IPv4 one or the line does not fit the buffer.
// With proxies, "+set cl_proxyaddr p1:port[@p2:port]" goes before the
// connect: the client connects to the first proxy, which passes the game on
// along the rest. Every hop must be IPv4, and at most two.
bool BuildQwCommandLine(const char* pszProgramDir, const char* pszCmdLine,
                        const ServerAddress& address, char* line, std::size_t size,
                        const std::vector<ServerAddress>& proxies = {});

// One way into a server: Join connects, Spectate sets "spectator 1" before
// it, WatchQtv plays the stream ("+qtvplay <id>@<host>:<port>", which must
// pass IsQtvStream). A password file (a name in the client's game
// directory) is executed before the connect, after "spectator 1", so the
// spectator password it sets wins; it never goes onto the line itself.
struct QwWayIn {
    WayIn way = WayIn::Join;
    ServerAddress address;
    std::string qtvStream;              // for WatchQtv
    std::string passwordFile;           // "" for none; a plain file name
    std::vector<ServerAddress> proxies; // the route's hops, for Join and Spectate
};
bool BuildQwWayLine(const char* pszProgramDir, const char* pszCmdLine, const QwWayIn& wayIn,
                    char* line, std::size_t size);
