/*
 * Builds the page of server filters, where a check box switches a condition on and some have an
 * edit beside them for its limit. DoDataExchange ties both to the page's fields by control id.
 */
#include "ui/VarnProp2.h"

#include <QCheckBox>
#include <QLineEdit>

CVarnProp2::CVarnProp2() : CVarnPage(107, "Filtering", 217, 75) {
    AddCheckBox(1008, "Only include servers that returned query info", 7, 8, 158, 10);
    AddEdit(1011, 175, 43, 21, 12);
    AddLabel("ms", 199, 45, 10, 8);
    AddCheckBox(1012, "Only include servers that are not full of players", 7, 20, 164, 10);
    AddCheckBox(1013, "Only include servers with a ping time less than", 7, 44, 157, 10);
    // Created after 1013 but placed above it, at 32 against 44. The box ends at 7 + 123 = 130, its
    // edit spans 134 to 158 and the unit follows at 162.
    AddCheckBox(1014, "Only include servers with less than", 7, 32, 123, 10);
    AddEdit(1016, 134, 31, 24, 12);
    AddLabel("timeouts", 162, 33, 27, 8);
    AddCheckBox(1036, "Only include servers with a map name starting with", 7, 56, 168, 10);
    // Limited so that what is typed is what the record can hold.
    AddEdit(1037, 175, 54, 36, 13, kMapNameLimit);
    FitControls();
}

void CVarnProp2::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, CheckBox(1008), ServDown);
    DDX_Check(dx, CheckBox(1014), ServTime);
    DDX_Check(dx, CheckBox(1012), ServFull);
    DDX_Text(dx, Edit(1011), PingTime);
    DDX_Text(dx, Edit(1016), TimeOuts);
    // Must follow the exchange of TimeOuts, whose new value it checks.
    DDV_MinMaxInt(dx, TimeOuts, settingrange::kTimeOuts);
    DDX_Check(dx, CheckBox(1013), ServPing);
    DDX_Check(dx, CheckBox(1036), MapStart);
    DDX_Text(dx, Edit(1037), MapName);
}
