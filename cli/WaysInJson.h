// What varn-query's JSON tells of a QuakeWorld server's ways in and match.
#pragma once

#include <string>

class CServerInfo;

// For a QuakeWorld server: ',"password":<bool>' (whether it asks anyone
// for one), ',"ways":["join","spectate","qtv"]' (those it allows), and
// where told ',"qtv":"<id>@<host>:<port>"', ',"mode":...', ',"match":...'
// with ',"inProgress":<bool>'. Nothing for a server of another family.
std::string WaysInJson(const CServerInfo& info);
