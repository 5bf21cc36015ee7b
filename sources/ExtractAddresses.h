// Finds server addresses in a list service's free text.
#pragma once

class CServerList;

// Adds to the list at most one address from each line of the text: a
// dotted quad, else an IPv6 address as sources/ExtractIpv6.h finds it;
// addresses already present are left alone.
void ExtractAddresses(CServerList& list, const char* text);
