// The commands over favourites and the join history.
#pragma once

class CServerInfo;

// Marks the selected servers as favourites, or unmarks them all when every
// one is a favourite already; the file is written at once.
void ToggleFavouriteSelected();
// Shows the servers of the join history, the latest join first, each with
// when, past every filter; those no longer in the list are added to it.
void ShowRecentServers();
// Adds the join to the history and writes it; the record becomes the last
// joined.
void RecordJoin(const CServerInfo& info);
