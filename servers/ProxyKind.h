// Whether a server is a qwfwd proxy rather than a game server: the one
// place that tells, from the *version of its QuakeWorld status.
#pragma once

class CServerInfo;

bool IsQwfwdProxy(const CServerInfo& info);
