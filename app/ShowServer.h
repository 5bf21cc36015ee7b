#pragma once

class CServerInfo;

// Adds the record's line at its sorted place in the list, then pumps.
void ShowServer(CServerInfo* pInfo);
