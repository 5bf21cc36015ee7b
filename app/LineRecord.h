// The record behind a line of the list, found through the store by its id.
// A command that pumps events keeps ids, never line numbers: a click on a
// heading may sort the lines again while it runs.
#pragma once

#include "servers/ServerId.h"

class CServerInfo;
class CServerList;
class IListView;

// Null for an index out of range, or when the record has left the store.
CServerInfo* RecordOfLine(const CServerList& servers, const IListView& view, int index);

// The line that shows the record, or -1. The hint, where the line was last
// seen, is tried first, so a walk through lines that have not moved stays
// cheap.
int LineOfServer(const IListView& view, ServerId id, int hint = -1);
