// One server measured on its own: the echo series, and the query.
#pragma once

class CPacedClock;
class CRunDriver;
class CServerInfo;
class IStatusView;
struct Settings;

// nCount echo requests, each waited for up to nTimeout ms; stores the
// average round trip (9999 without any reply) and the unanswered count, and
// sets the no-response mark when every request went unanswered. The status
// line tells which server is pinged.
void PingServer(IStatusView& status, const Settings& settings, CServerInfo* pInfo, int nCount,
                int nTimeout, CPacedClock& clock, const int* pStop = nullptr);

// The server-information query, sent once and waited for up to three times
// nTimeout ms; fills names and counts, or sets the no-response mark. On the
// command's driver when one is given, else on one of its own that heeds pStop.
void QueryServer(const Settings& settings, CServerInfo* pInfo, int nTimeout, CPacedClock& clock,
                 CRunDriver* pDriver = nullptr, const int* pStop = nullptr);
