// Probes beside the commands work on copies of the records: a probe run
// changes a record from its first send on, and such a run may be stopped or
// outlast a record. Only a finished copy reaches the store, by its id.
#pragma once

#include <memory>

class CServerInfo;
struct CVarnContext;
class IListView;

std::unique_ptr<CServerInfo> CopyForProbe(const CServerInfo& record);

// Gives the store's record of the copy what the probe found, keeping the
// marks the user may have set meanwhile; null when the record has left the
// store, which then stays untouched.
CServerInfo* ApplyProbedCopy(CVarnContext& ctx, const CServerInfo& copy);

// The record's line follows it: its new text at its sorted place, removed
// when the record no longer passes the filter, added when it now does.
void FollowRecordLine(const CVarnContext& ctx, IListView& view, const CServerInfo& record);
