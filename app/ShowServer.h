#pragma once

class CServerInfo;
class IListView;
struct CVarnContext;

// Adds the record's line at its sorted place in the list.
void ShowServer(CVarnContext& ctx, CServerInfo* pInfo);

// Adds the record's line when it passes the filter; true when it did. The
// commands that show servers as they finish use it from their driver's turn.
bool ShowIfPasses(CVarnContext& ctx, IListView& view, CServerInfo* pInfo);
