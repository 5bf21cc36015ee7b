// The ways into a QuakeWorld server: playing, spectating and watching its
// QTV stream, what each needs (a password, a spectator slot, a stream), as
// the server's info tells it.
#pragma once

#include "servers/ServerInfo.h"

#include <string>

enum class WayIn { Join, Spectate, WatchQtv };

// The bits of "needpass": which kinds of client need a password.
constexpr int kNeedPassPlayer = 1;
constexpr int kNeedPassSpectator = 2;
constexpr int kNeedPassVip = 4;

// The server's "needpass" bits; 0 when it tells none or no number.
int NeedPassBits(const CServerInfo& info);
// Whether the server asks a password of anyone (the lock in the list).
bool NeedsAnyPassword(const CServerInfo& info);
// Whether this way in needs a password first; watching a stream never does
// (the relay is not the server).
bool NeedsPassword(const CServerInfo& info, WayIn way);

// The server's QTV stream, "<id>@<host>:<port>", as its info carries it
// under "qtv"; "" when it offers none or the text is not of that shape (it
// goes onto a command line, so nothing else passes).
std::string QtvStreamOf(const CServerInfo& info);
// The spectator slots the server offers ("maxspectators"); 0 when untold.
int SpectatorSlots(const CServerInfo& info);

// Whether the server allows this way in: Join always, Spectate a
// QuakeWorld server with spectator slots, WatchQtv one with a stream.
bool OffersWay(const CServerInfo& info, WayIn way);

// Whether text is a QTV stream: digits, "@", a host of letters, digits,
// dots and dashes (or a bracketed IPv6 address), ":" and a port 1 to 65535.
bool IsQtvStream(const std::string& text);
