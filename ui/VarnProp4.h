// "Ping" page: how long and how often a server is probed.
#pragma once

#include "ui/VarnPage.h"

class CVarnProp4 : public CVarnPage {
    Q_OBJECT

public:
    CVarnProp4();

    int PingResp = 0;
    int QueryResp = 0;
    int NbrPings = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
