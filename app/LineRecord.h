// The record behind a line of the list, found through the store by its id.
#pragma once

class CServerInfo;
class IListView;

// Null for an index out of range, or when the record has left the store.
CServerInfo* RecordOfLine(const IListView& view, int index);
