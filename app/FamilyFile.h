// The query family of each server that has answered, kept beside the list
// file (Varn.families beside Varn.dat) so that the next session asks each
// its own query alone; the list file's format stays as it is. One line a
// server: its address as the list file writes it, a blank, and "netquake",
// "darkplaces" or "quakeworld". A server that never answered has no line.
#pragma once

#include <string>

class CServerList;

// The file's path for the list file at listPath: its name with the
// extension replaced.
std::string FamilyFilePath(const char* listPath);

// Writes the families of the list's servers, replacing the file whole; false
// with the reason when it could not be written.
bool SaveFamilies(const CServerList& list, const char* path, std::string& reason);

// Gives each server of the list named in the file the family the file tells,
// where its record knows none. A missing file is no error; a line that is
// not one of the above is passed over. Returns the servers given a family.
int LoadFamilies(CServerList& list, const char* path);
