// The commands of the main window, as functions over the views. Each refuses
// to start while another runs (CommandGuard.h).
#pragma once

#include "servers/ServerId.h"
#include "servers/WaysIn.h"

#include <string>

class CServerInfo;
struct CVarnContext;

// The probe pass over the whole list: with bPing an echo series before each
// query. Lines appear as servers finish; the caller holds the busy state.
// Returns how many servers finished their probe.
int ProbeAll(CVarnContext& ctx, int bPing);

// Start: gather addresses from the enabled sources, then probe every record.
void StartUpdateRun(CVarnContext& ctx);
// Stop: the running command sees the flag, winds down and writes its status.
void RequestStop(CVarnContext& ctx);

// Refresh: probes the selected servers again.
void RefreshSelected(CVarnContext& ctx);
// The part of Add after the address dialog: one server by its address text
// ("a.b.c.d[:port]", "[v6][:port]") or by a host name ("name[:port]"), which
// is looked up as a run of the command's loop: the window is served, and
// Stop ends the lookup.
// Returns the server's record, or null when none was added.
CServerInfo* AddByAddress(CVarnContext& ctx, const char* pszAddress);
// Del: removes the selected lines and their records.
void DeleteSelected(CVarnContext& ctx);
// Rebuilds the lines from the records through the filter, probing nothing.
void RefilterList(CVarnContext& ctx);

// Save and Load of the server list file, Varn.dat in the Quake directory.
void SaveList(CVarnContext& ctx);
void LoadList(CVarnContext& ctx);

// Writes the connect script for the caret line and starts the game. True
// when the window should close now (TermVarn).
bool ConnectToCaret(CVarnContext& ctx);
// The same for the server of that record: the script's other lines are the
// list's first ones, as for the caret. bViaRoute joins a QuakeWorld server
// through the proxies of its route (servers/ServerRoute.h).
bool ConnectToServer(CVarnContext& ctx, ServerId id, bool bViaRoute = false);
// The same by one way in: Join as ConnectToServer; Spectate and WatchQtv a
// QuakeWorld server that offers them. A way that needs a password asks for
// it first and hands it to the client in a file only the user can read.
// A link's stream, when given, is watched in place of the server's own.
bool EnterServer(CVarnContext& ctx, ServerId id, WayIn way, const std::string& linkStream = {},
                 bool bViaRoute = false);

// Follows a qw:// link as a double click would: the link's server added
// (its name looked up) and probed, its line selected, then joined,
// spectated or its stream watched, with the same questions (full,
// password). A link of any other shape is refused with one box.
bool FollowLink(CVarnContext& ctx, const std::string& link);
