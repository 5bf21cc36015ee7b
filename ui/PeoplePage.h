// "People" page: friends, favourites, bots and the watch.
#pragma once

#include "ui/SheetPage.h"

#include <string>

class CPeoplePage : public CSheetPage {
    Q_OBJECT

public:
    CPeoplePage();

    std::string Friends;
    int FriendsFirst = 0;
    int Notify = 0;
    int FavOnly = 0;
    int FavFirst = 0;
    // Player count at which a favourite is worth a notice; 0 means never.
    int NotifyCount = 0;
    int CountBots = 0;
    // Minutes between refreshes, 1 to 60; 0 means never.
    int WatchMinutes = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
