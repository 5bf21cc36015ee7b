// The two static objects, in the order they must be built: the application,
// then the server list, which therefore goes first at exit.
#include "app/BrowserApp.h"
#include "servers/ServerList.h"

CBrowserApp theApp;
CServerList g_ServerList;
