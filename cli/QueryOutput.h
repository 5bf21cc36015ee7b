// What varn-query prints for a probed server.
#pragma once

#include <string>

class CServerInfo;

// The window's columns.
std::string QueryTextLine(const CServerInfo& info);
// One JSON object on one line.
std::string QueryJsonLine(const CServerInfo& info);
