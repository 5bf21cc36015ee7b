#pragma once

class CServerInfo;
class IListView;

// Adds the record's line at its sorted place in the list.
void ShowServer(CServerInfo* pInfo);

// Adds the record's line when it passes the filter; true when it did. The
// commands that show servers as they finish use it from their driver's turn.
bool ShowIfPasses(IListView& view, CServerInfo* pInfo);
