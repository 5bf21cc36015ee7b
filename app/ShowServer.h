#pragma once

class CServerInfo;
class IListView;
struct CVarnContext;

// Adds the record's line at its sorted place in the list, then pumps.
void ShowServer(CVarnContext& ctx, CServerInfo* pInfo);

// Adds the record's line when it passes the filter; true when it did. The
// commands that show servers as they finish use it and pump on their own.
bool ShowIfPasses(CVarnContext& ctx, IListView& view, CServerInfo* pInfo);
