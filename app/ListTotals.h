// The one wording of how many servers a list holds and how many of them the
// filters let through, for every command that ends with the count.
#pragma once

#include <cstddef>

// "300 servers, 280 pass the filters."; the singular for one.
void FormatListTotals(char* pszBuffer, std::size_t nSize, int nServers, int nShown);
