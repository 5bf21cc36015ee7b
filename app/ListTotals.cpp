#include "app/ListTotals.h"

#include "platform/os/BoundedText.h"

void FormatListTotals(char* pszBuffer, std::size_t nSize, int nServers, int nShown) {
    FormatText(pszBuffer, nSize, "%d %s, %d %s the filters.", nServers,
               nServers == 1 ? "server" : "servers", nShown, nShown == 1 ? "passes" : "pass");
}
