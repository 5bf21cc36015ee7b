#include "app/Globals.h"

#include "platform/os/IcmpEcho.h"

int g_bStartAfterLoad = 0;
CIcmpLibrary* g_hIcmp = nullptr;
