#include "servers/LineAddress.h"

#include "platform/qt/ListBox.h"
#include "servers/ServerList.h"

#include <cstring>

CServerInfo* FindServerOfLine(const CListBox& list, int index, char* pszAddress) {
    // Zero-filled, so a short or missing line gives a short address, never
    // bytes from beyond its end.
    char szLine[CListBox::kLineBufferSize] = {};
    list.GetText(index, szLine);
    std::memcpy(pszAddress, szLine + 9, 15);
    TrimAddress(pszAddress);
    return g_ServerList.FindServer(pszAddress);
}
