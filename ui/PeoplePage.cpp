/*
 * Lays out the page's controls at fixed places and exchanges their contents with the members.
 * Control and member meet only through the numbers 1050 to 1057, so a number must be the same in
 * the constructor and in DoDataExchange.
 */
#include "ui/PeoplePage.h"

#include "app/SettingRanges.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// The profile's field holds 4095 characters and the terminator.
constexpr int kFriendsLimit = 4095;
} // namespace

CPeoplePage::CPeoplePage() : CSheetPage("People", 241, 138) {
    AddLabel("Friends (names separated by commas, * for any characters)", 7, 9, 227, 8);
    AddEdit(1050, 7, 19, 227, 12, kFriendsLimit);
    AddCheckBox(1051, "Sort servers with friends first", 7, 37, 160, 10);
    AddCheckBox(1052, "Notify when a friend appears", 7, 51, 160, 10);
    AddCheckBox(1053, "Favourites only", 7, 65, 160, 10);
    AddCheckBox(1054, "Sort favourites first", 7, 79, 160, 10);
    AddLabel("Notify when a favourite has this many players (0: never)", 7, 95, 190, 8);
    AddEdit(1055, 206, 93, 28, 12);
    AddCheckBox(1056, "Count bots as players", 7, 109, 160, 10);
    AddLabel("Refresh every so many minutes (1 to 60; 0: never)", 7, 125, 190, 8);
    AddEdit(1057, 206, 123, 28, 12);
    FitControls();
}

void CPeoplePage::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, Edit(1050), Friends);
    // The limit is the one the edit was made with, so typing and checking agree on what fits.
    DDV_MaxChars(dx, Friends, kFriendsLimit);
    DDX_Check(dx, CheckBox(1051), FriendsFirst);
    DDX_Check(dx, CheckBox(1052), Notify);
    DDX_Check(dx, CheckBox(1053), FavOnly);
    DDX_Check(dx, CheckBox(1054), FavFirst);
    DDX_Text(dx, Edit(1055), NotifyCount);
    // The range check comes after the exchange of its field, so that it tests the value just
    // exchanged and not an older one.
    DDV_MinMaxInt(dx, NotifyCount, settingrange::kNotifyCount);
    DDX_Check(dx, CheckBox(1056), CountBots);
    DDX_Text(dx, Edit(1057), WatchMinutes);
    DDV_MinMaxInt(dx, WatchMinutes, settingrange::kWatchMinutes);
}
