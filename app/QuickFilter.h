// The quick filter above the list: a text that a shown line must contain.
#pragma once

class CServerInfo;

// True when the needle is empty or occurs, without regard to case, in the
// record's server name, map name, mod or address; a line without a record
// is matched on its text. Quake's characters match in their plain form
// (coloured letters as letters, gold digits as digits).
bool MatchesQuickFilter(const CServerInfo* pInfo, const char* pszLine, const char* pszNeedle);
