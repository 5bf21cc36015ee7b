// The quick filter above the list: a text that a shown line must contain.
#pragma once

class CServerInfo;

// True when the needle is empty or occurs, without regard to case, in the
// record's server name, map name or address; a line without a record is
// matched on its text. Quake's coloured bytes match their 7-bit letters, as
// they are shown.
bool MatchesQuickFilter(const CServerInfo* pInfo, const char* pszLine, const char* pszNeedle);
