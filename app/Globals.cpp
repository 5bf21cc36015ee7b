/*
 * Defines the program-wide variables with their starting values: cursors unset, pointer null.
 */
#include "app/Globals.h"

#include "platform/os/IcmpEcho.h"

int g_bStartAfterLoad = 0;
HCURSOR g_hArrowCursor = HCURSOR_NONE;
HCURSOR g_hBusyCursor = HCURSOR_NONE;
HCURSOR g_hCursor = HCURSOR_NONE;
CIcmpLibrary* g_hIcmp = nullptr;
char g_szText[256];
