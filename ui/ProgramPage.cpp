/*
 * Lays out five check boxes and exchanges the state of each with an int member. A box and its
 * member are tied only by the control number, which must be the same in the constructor and in
 * DoDataExchange.
 */
#include "ui/ProgramPage.h"

#include <QCheckBox>

CProgramPage::CProgramPage() : CSheetPage("Varn", 179, 73) {
    AddCheckBox(1023, "Terminate Varn after launching Quake", 7, 7, 161, 10);
    AddCheckBox(1026, "Ping servers after loading data", 7, 19, 111, 10);
    AddCheckBox(1027, "Auto Save server list upon leaving Varn", 7, 31, 152, 10);
    AddCheckBox(1034, "Auto Load server list upon entering Varn", 7, 43, 154, 10);
    AddCheckBox(1035, "Auto Start Update upon entering Varn", 7, 55, 146, 10);
    FitControls();
}

void CProgramPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, CheckBox(1023), TermVarn);
    DDX_Check(dx, CheckBox(1026), PingLoad);
    DDX_Check(dx, CheckBox(1027), AutoSave);
    DDX_Check(dx, CheckBox(1034), AutoLoad);
    DDX_Check(dx, CheckBox(1035), AutoStart);
}
