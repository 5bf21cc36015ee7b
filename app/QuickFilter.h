// The quick filter above the list: a text that a shown line must contain.
#pragma once

class CServerInfo;
struct ServerPlayer;

// True when the needle is empty or occurs, without regard to case, in the
// record's server name, map name, mod or address; a line without a record
// is matched on its text. Quake's characters match in their plain form
// (coloured letters as letters, gold digits as digits). A player's name
// matches too, on its plain form (servers/PlayerNames.h).
bool MatchesQuickFilter(const CServerInfo* pInfo, const char* pszLine, const char* pszNeedle);

// The first kept player whose name holds the needle, by the same rule; null
// for an empty needle or when none does.
const ServerPlayer* QuickFilterPlayer(const CServerInfo* pInfo, const char* pszNeedle);
