// The filter of the Filtering page, applied to a record's last measurements.
#pragma once

class CServerInfo;

// 1 when the record passes every filter that is switched on, else 0. Empty
// means no player the list counts (servers/PlayerCount.h).
int PassesFilter(const CServerInfo* pInfo);
