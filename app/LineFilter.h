// The filter of the Filtering page, applied to a record's last measurements.
#pragma once

class CServerInfo;
struct CVarnContext;

// The values of the AddrFamily setting.
enum AddressFamilyFilter { kBothFamilies = 0, kIpv4Only = 1, kIpv6Only = 2 };

// 1 when the record passes every filter that is switched on, else 0. Empty
// means no player the list counts (servers/PlayerCount.h); a match in
// progress and a mode are as servers/MatchState.h reads them, the mode
// without regard to case.
int PassesFilter(const CVarnContext& ctx, const CServerInfo* pInfo);
