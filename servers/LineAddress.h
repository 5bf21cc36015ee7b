// The link from a list line back to its server record: the address column.
#pragma once

class CListBox;
class CServerInfo;

// Reads the line at index, takes the 15 characters of its address column
// into the 16-byte pszAddress and trims them; returns the record of that
// address, or null.
CServerInfo* FindServerOfLine(const CListBox& list, int index, char* pszAddress);
