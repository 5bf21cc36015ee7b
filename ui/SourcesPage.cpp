/*
 * Lays out the check boxes and edits for the list sources and ties them to the page's public
 * fields. The constructor creates the controls under numeric ids, and DoDataExchange finds them
 * again by the same ids, so an id changed in one place must be changed in the other.
 */
#include "ui/SourcesPage.h"

#include "app/BuiltinSources.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Used twice for each edit: as the limit given to AddEdit and as the bound checked in
// DoDataExchange.
constexpr int kUserTextLimit = 128;
} // namespace

CSourcesPage::CSourcesPage() : CSheetPage("Server Source", 241, 122) {
    const std::string vornak = "Finger " + std::string(kVornakSource);
    const std::string oskrel = "Finger " + std::string(kOskrelSource);
    // The y argument places a row, not the order of the calls: 1028 at 19 stands above 1009 at 31.
    AddCheckBox(1010, vornak.c_str(), 7, 7, 120, 10);
    AddCheckBox(1009, kEbriskSource, 7, 31, 135, 10);
    AddCheckBox(1028, oskrel.c_str(), 7, 19, 110, 10);
    AddCheckBox(1029, kTepikSource, 7, 43, 168, 10);
    AddCheckBox(1030, "User Finger 1", 7, 55, 62, 10);
    AddCheckBox(1031, "User HTTP 1", 7, 67, 62, 10);
    AddCheckBox(1032, "User HTTP 2", 7, 79, 62, 10);
    AddCheckBox(1033, "User HTTP 3", 7, 91, 58, 10);
    AddEdit(1001, 74, 52, 160, 14, kUserTextLimit);
    AddEdit(1002, 74, 64, 160, 14, kUserTextLimit);
    AddEdit(1003, 74, 76, 160, 14, kUserTextLimit);
    AddEdit(1004, 74, 88, 160, 14, kUserTextLimit);
    AddCheckBox(1034, "QuakeWorld hub", 7, 103, 64, 10);
    AddEdit(1005, 74, 100, 160, 14, kUserTextLimit);
    Edit(1005)->setToolTip(QStringLiteral("The hub's JSON list of servers"));
    // The four built-in lists went offline long ago; the page says so rather
    // than offer them as live choices, and the list's name stays in reach.
    struct Gone {
        int id;
        const char* list;
        int y;
    };
    // The y values repeat those of the boxes above, so a moved box needs its entry moved too. The
    // labels start at 181, clear of the widest built-in box, which ends at 7 + 168 = 175.
    for (const Gone& g : {Gone{1010, "Vornak's List", 7}, Gone{1028, "Oskrel's List", 19},
                          Gone{1009, "Ebrisk's List", 31}, Gone{1029, "Tepik's List", 43}}) {
        const QString tip = QStringLiteral("%1: no longer online").arg(QString::fromLatin1(g.list));
        AddLabel("(no longer online)", 181, g.y, 58, 8)->setToolTip(tip);
        // The box gets the tip but is not disabled, and its field is still exchanged below.
        CheckBox(g.id)->setToolTip(tip);
    }
    FitControls();
}

void CSourcesPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, CheckBox(1010), Vornak);
    DDX_Check(dx, CheckBox(1009), Ebrisk);
    DDX_Check(dx, CheckBox(1028), Oskrel);
    DDX_Check(dx, CheckBox(1029), Tepik);
    DDX_Check(dx, CheckBox(1030), Finger1);
    DDX_Check(dx, CheckBox(1031), Http1);
    DDX_Check(dx, CheckBox(1032), Http2);
    DDX_Check(dx, CheckBox(1033), Http3);
    // Each length check directly follows the exchange of its own field, so that it judges the
    // value just exchanged.
    DDX_Text(dx, Edit(1001), UserFing);
    DDV_MaxChars(dx, UserFing, kUserTextLimit);
    DDX_Text(dx, Edit(1002), UserHttp1);
    DDV_MaxChars(dx, UserHttp1, kUserTextLimit);
    DDX_Text(dx, Edit(1003), UserHttp2);
    DDV_MaxChars(dx, UserHttp2, kUserTextLimit);
    DDX_Text(dx, Edit(1004), UserHttp3);
    DDV_MaxChars(dx, UserHttp3, kUserTextLimit);
    DDX_Check(dx, CheckBox(1034), Hub);
    DDX_Text(dx, Edit(1005), HubUrl);
    DDV_MaxChars(dx, HubUrl, kUserTextLimit);
}
