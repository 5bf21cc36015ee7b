// "Quake" page: how the game is started and what its script holds.
#pragma once

#include "ui/SheetPage.h"

#include <string>

class CGamePage : public CSheetPage {
    Q_OBJECT

public:
    CGamePage();

    std::string CmdLine;
    std::string QWCmdLine;
    std::string DPCmdLine;
    std::string WorkDir;
    int QScript = 0;
    int DisConA = 0;
    std::string DisConK;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
