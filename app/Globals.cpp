/*
 * Defines the program-wide cursor handles and one shared, zero-filled text buffer.
 */
#include "app/Globals.h"

HCURSOR g_hArrowCursor = HCURSOR_NONE;
HCURSOR g_hBusyCursor = HCURSOR_NONE;
HCURSOR g_hCursor = HCURSOR_NONE;
char g_szText[256];
