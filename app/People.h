// The people side of the list: favourites, the join history and friends.
// Favourites and history are kept in files of their own beside the list
// file (Varn.fav and Varn.hst in the Quake directory), each replaced whole
// by one atomic write; the friends are a setting.
#pragma once

#include <string>

class CServerInfo;
class CServerList;
struct CVarnContext;
struct Settings;

std::string FavouritesPath(const Settings& settings);
std::string JoinHistoryPath(const Settings& settings);

// Takes the friends and the bots' choice from the settings and marks every
// record anew.
void ApplyPeopleSettings(CVarnContext& ctx);
// Reads both files (a missing one is an empty list), applies the settings
// and marks every record. False when a file was there but could not be
// read: *pReason then names each such file and why, for the status line.
// Such a file is held: the list in memory goes on without it, and the file
// is never written over until the user agrees (see the saves) or a later
// load reads it.
bool LoadPeople(CVarnContext& ctx, std::string* pReason = nullptr);
// Each writes its whole file at once; false with the errno in *pnError. A
// held file is first asked about; declined, nothing is written and
// *pnError is 0.
bool SaveFavourites(CVarnContext& ctx, int* pnError = nullptr);
bool SaveJoinHistory(CVarnContext& ctx, int* pnError = nullptr);

// Sets the record's favourite and friend marks from the lists.
void MarkRecord(const CVarnContext& ctx, CServerInfo& info);
void MarkAllRecords(CVarnContext& ctx);
