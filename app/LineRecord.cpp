/*
 * Goes from a line to its record and back through the server id, which still holds after the lines
 * are sorted.
 */
#include "app/LineRecord.h"

#include "app/Views.h"
#include "servers/ServerList.h"

CServerInfo* RecordOfLine(const CServerList& servers, const IListView& view, int index) {
    return servers.GetServer(view.ServerOfLine(index));
}

int LineOfServer(const IListView& view, ServerId id, int hint) {
    if (id == kNoServer)
        return -1;
    // The hint may be stale, so its range and its id are both checked.
    if (hint >= 0 && hint < view.LineCount() && view.ServerOfLine(hint) == id)
        return hint;
    for (int i = 0; i < view.LineCount(); ++i)
        if (view.ServerOfLine(i) == id)
            return i;
    return -1;
}
