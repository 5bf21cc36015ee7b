// State shared by the whole program, and the two functions that keep long
// work responsive.
#pragma once

#include "platform/os/Types.h"
#include "platform/qt/Wnd.h"

class CButton;
class CIcmpLibrary;

extern int g_bAbort;
extern int g_bStartAfterLoad;
extern HCURSOR g_hArrowCursor;
extern HCURSOR g_hBusyCursor;
extern HCURSOR g_hCursor;
extern CIcmpLibrary* g_hIcmp;
extern HWND g_hMainWnd;
extern CButton* g_pStartButton;
extern char g_szText[256];

// Control numbers of the main window that the logic writes to.
constexpr int IDC_SERVERLIST = 1000;
constexpr int IDC_STATUS = 1001;
constexpr int IDC_START = 1002;
constexpr int IDC_PROGRESS = 1003;

// Dispatches every waiting event and returns at once when none waits.
void PumpMessages();

// Replaces the status line's text, then pumps.
void SetStatus(const char* text);
