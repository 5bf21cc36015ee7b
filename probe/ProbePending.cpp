// Probes not built yet.
#include "servers/ServerList.h"

void CServerList::QueryServer(CServerInfo*, int) {}
void CServerList::PingServer(CServerInfo*, int, int) {}
