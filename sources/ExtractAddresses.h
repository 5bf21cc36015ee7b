// Finds server addresses in a list service's free text.
#pragma once

class CServerList;

// Adds to the list at most one dotted-quad address from each line of the
// text; addresses already present are left alone.
void ExtractAddresses(CServerList& list, const char* text);
