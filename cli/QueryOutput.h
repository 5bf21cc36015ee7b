// What varn-query prints for a probed server.
#pragma once

#include <string>

class CServerInfo;

// The window's columns.
std::string QueryTextLine(const CServerInfo& info);
// One JSON object on one line; with a source, it names where the server
// was found ("source":"master HOST", "list" or "argument").
std::string QueryJsonLine(const CServerInfo& info, const char* pszSource = nullptr);
