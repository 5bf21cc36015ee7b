// "Masters" page: the master servers an update asks after the list sources,
// the games it asks them for, and the QuakeWorld masters.
#pragma once

#include "ui/SheetPage.h"

#include <string>

class CMastersPage : public CSheetPage {
    Q_OBJECT

public:
    CMastersPage();

    int Master1 = 0;
    int Master2 = 0;
    int Master3 = 0;
    std::string MasterHost1;
    std::string MasterHost2;
    std::string MasterHost3;
    std::string MasterGames;
    int QWMaster1 = 0;
    int QWMaster2 = 0;
    int QWMaster3 = 0;
    std::string QWMasterHost1;
    std::string QWMasterHost2;
    std::string QWMasterHost3;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
