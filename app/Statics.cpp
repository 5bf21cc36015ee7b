// The one server list of the program. It outlives every window, and deletes
// every record at exit.
#include "servers/ServerList.h"

CServerList g_ServerList;
