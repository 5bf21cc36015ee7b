// "Ping" page: how long and how often a server is probed, and how many
// servers and packets a probe pass handles at once.
#pragma once

#include "ui/SheetPage.h"

class CPingPage : public CSheetPage {
    Q_OBJECT

public:
    CPingPage();

    int PingResp = 0;
    int QueryResp = 0;
    int NbrPings = 0;
    int MaxProbes = 0;
    int SendRate = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
