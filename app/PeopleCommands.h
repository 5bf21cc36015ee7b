// The commands over favourites and the join history.
#pragma once

class CServerInfo;
struct CVarnContext;

// Marks the selected servers as favourites, or unmarks them all when every
// one is a favourite already; the file is written at once.
void ToggleFavouriteSelected(CVarnContext& ctx);
// Shows the servers of the join history, the latest join first, each with
// when, past every filter; those no longer in the list are added to it.
void ShowRecentServers(CVarnContext& ctx);
// Adds the join to the history and writes it; the record becomes the last
// joined.
void RecordJoin(CVarnContext& ctx, const CServerInfo& info);
