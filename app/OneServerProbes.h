// One server measured on its own: the echo series, and the query.
#pragma once

class CPacedClock;
class CServerInfo;
struct Settings;

// nCount echo requests, each waited for up to nTimeout ms; stores the
// average round trip (9999 without any reply) and the unanswered count, and
// sets the no-response mark when every request went unanswered.
void PingServer(const Settings& settings, CServerInfo* pInfo, int nCount, int nTimeout,
                CPacedClock& clock, const int* pStop = nullptr);

// The server-information query, sent once and waited for up to three times
// nTimeout ms; fills names and counts, or sets the no-response mark.
void QueryServer(const Settings& settings, CServerInfo* pInfo, int nTimeout, CPacedClock& clock,
                 const int* pStop = nullptr);
