/*
 * Builds two groups of three master rows, each a check box with a host edit, and a field for the
 * games asked for, then exchanges them with the public fields. Control ids link the constructor to
 * DoDataExchange and must agree in both. Host edits go through ExchangeHost, which adds a check of
 * the host and port to the usual transfer and length limit.
 */
#include "ui/MastersPage.h"

#include "app/MasterSetting.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// The profile's fields hold 255 characters and the terminator.
constexpr int kHostLimit = 255;
constexpr int kGamesLimit = 255;

// A host with a ":port" of 1 to 65535, or none; the warning names the field.
void ExchangeHost(CDataExchange& dx, QLineEdit* pEdit, const char* pszName, std::string& host) {
    DDX_Text(dx, pEdit, host);
    DDV_MaxChars(dx, host, kHostLimit);
    // The host's form matters only when the page is saved, not when it is filled. The check box
    // plays no part, so a malformed host is refused even in a row that is not ticked.
    if (dx.Skip() || !dx.m_bSaveAndValidate || MasterHostSettingValid(host.c_str()))
        return;
    dx.m_pszFieldName = pszName;
    dx.Fail("Please enter a host name or address, with a port between 1 and 65535 after "
            "a colon, or no port.");
    // Cleared again so that the name does not carry over to a later field's warning.
    dx.m_pszFieldName = nullptr;
}
} // namespace

CMastersPage::CMastersPage() : CSheetPage("Masters", 241, 148) {
    AddCheckBox(1040, "Master 1", 7, 9, 50, 10);
    // The host edits end at 60 + 174 = 234, as the games edit does at 7 + 227, which leaves a
    // right margin of 7 in the width of 241.
    AddEdit(1041, 60, 7, 174, 12, kHostLimit);
    AddCheckBox(1042, "Master 2", 7, 25, 50, 10);
    AddEdit(1043, 60, 23, 174, 12, kHostLimit);
    AddCheckBox(1044, "Master 3", 7, 41, 50, 10);
    AddEdit(1045, 60, 39, 174, 12, kHostLimit);
    AddLabel("Games asked for (separated by blanks)", 7, 59, 150, 8);
    AddEdit(1046, 7, 69, 227, 12, kGamesLimit);
    AddLabel("QuakeWorld masters (port 27000 unless given)", 7, 89, 170, 8);
    AddCheckBox(1047, "QW Master 1", 7, 101, 50, 10);
    AddEdit(1048, 60, 99, 174, 12, kHostLimit);
    AddCheckBox(1049, "QW Master 2", 7, 117, 50, 10);
    AddEdit(1050, 60, 115, 174, 12, kHostLimit);
    AddCheckBox(1051, "QW Master 3", 7, 133, 50, 10);
    AddEdit(1052, 60, 131, 174, 12, kHostLimit);
    FitControls();
}

void CMastersPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, CheckBox(1040), Master1);
    ExchangeHost(dx, Edit(1041), "Master 1", MasterHost1);
    DDX_Check(dx, CheckBox(1042), Master2);
    ExchangeHost(dx, Edit(1043), "Master 2", MasterHost2);
    DDX_Check(dx, CheckBox(1044), Master3);
    ExchangeHost(dx, Edit(1045), "Master 3", MasterHost3);
    DDX_Text(dx, Edit(1046), MasterGames);
    DDV_MaxChars(dx, MasterGames, kGamesLimit);
    DDX_Check(dx, CheckBox(1047), QWMaster1);
    ExchangeHost(dx, Edit(1048), "QW Master 1", QWMasterHost1);
    DDX_Check(dx, CheckBox(1049), QWMaster2);
    ExchangeHost(dx, Edit(1050), "QW Master 2", QWMasterHost2);
    DDX_Check(dx, CheckBox(1051), QWMaster3);
    ExchangeHost(dx, Edit(1052), "QW Master 3", QWMasterHost3);
}
