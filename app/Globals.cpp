#include "app/Globals.h"

#include "platform/os/EventPump.h"

int g_bAbort = 0;
int g_bStartAfterLoad = 0;
HCURSOR g_hArrowCursor = HCURSOR_NONE;
HCURSOR g_hBusyCursor = HCURSOR_NONE;
HCURSOR g_hCursor = HCURSOR_NONE;
CIcmpLibrary* g_hIcmp = nullptr;
HWND g_hMainWnd = nullptr;
CButton* g_pStartButton = nullptr;
char g_szText[256];

void PumpMessages() {
    PumpWaitingEvents();
}

void SetStatus(const char* text) {
    if (g_hMainWnd) {
        if (CWnd* status = g_hMainWnd->GetDlgItem(IDC_STATUS))
            status->SetWindowText(text);
    }
    PumpMessages();
}
