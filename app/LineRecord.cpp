#include "app/LineRecord.h"

#include "app/Views.h"
#include "servers/ServerList.h"

CServerInfo* RecordOfLine(const IListView& view, int index) {
    return g_ServerList.GetServer(view.ServerOfLine(index));
}
