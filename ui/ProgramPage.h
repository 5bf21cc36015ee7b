// "Varn" page: what the program does by itself.
#pragma once

#include "ui/SheetPage.h"

class CProgramPage : public CSheetPage {
    Q_OBJECT

public:
    CProgramPage();

    int TermVarn = 0;
    int PingLoad = 0;
    int AutoSave = 0;
    int AutoLoad = 0;
    int AutoStart = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
