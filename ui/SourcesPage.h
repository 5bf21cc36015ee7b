// "Server Source" page: which list sources an update fetches, and the
// user's own sources.
#pragma once

#include "ui/SheetPage.h"

#include <string>

class CSourcesPage : public CSheetPage {
    Q_OBJECT

public:
    CSourcesPage();

    int Vornak = 0;
    int Ebrisk = 0;
    int Oskrel = 0;
    int Tepik = 0;
    int Finger1 = 0;
    int Http1 = 0;
    int Http2 = 0;
    int Http3 = 0;
    int Hub = 0;
    std::string UserFing;
    std::string UserHttp1;
    std::string UserHttp2;
    std::string UserHttp3;
    std::string HubUrl;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
