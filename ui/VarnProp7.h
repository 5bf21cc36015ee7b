// "People" page: friends, favourites, bots and the watch.
#pragma once

#include "ui/VarnPage.h"

#include <string>

class CVarnProp7 : public CVarnPage {
    Q_OBJECT

public:
    CVarnProp7();

    std::string Friends;
    int FriendsFirst = 0;
    int Notify = 0;
    int FavOnly = 0;
    int FavFirst = 0;
    int NotifyCount = 0;
    int CountBots = 0;
    int WatchMinutes = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
