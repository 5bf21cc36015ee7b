// State shared by the whole program.
#pragma once

#include "platform/os/RunControl.h"
#include "platform/os/Types.h"

extern HCURSOR g_hArrowCursor;
extern HCURSOR g_hBusyCursor;
extern HCURSOR g_hCursor;
extern char g_szText[256];
