/*
 * Builds the page's controls and exchanges their contents with the public fields. The numeric ids
 * tie the two halves together: DoDataExchange finds each control by the id the constructor gave
 * it, so an id must change in both places.
 */
#include "ui/GamePage.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
constexpr int kPathLimit = 128;
constexpr int kKeyLimit = 1;
} // namespace

CGamePage::CGamePage() : CSheetPage("Quake", 230, 141) {
    AddLabel("Quake Command Line", 7, 7, 78, 8);
    AddLabel("Quake Working Directory", 7, 33, 85, 8);
    AddEdit(1018, 19, 17, 204, 12, kPathLimit);
    AddEdit(1002, 19, 43, 204, 12, kPathLimit);
    AddCheckBox(1024, "Include disconnect / server list alias -- bind to key", 7, 72, 175, 10);
    AddEdit(1025, 185, 70, 9, 12, kKeyLimit);
    AddCheckBox(1020, "Start Quake with Varn connection scripts", 7, 61, 151, 10);
    AddLabel("QuakeWorld Command Line", 7, 88, 95, 8);
    AddEdit(1026, 19, 98, 204, 12, kPathLimit);
    AddLabel("DarkPlaces Command Line", 7, 114, 95, 8);
    AddEdit(1027, 19, 124, 204, 12, kPathLimit);
    FitControls();
}

void CGamePage::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, Edit(1018), CmdLine);
    // The check follows the transfer because it looks at the field, not the control. It uses the
    // constant that was given to the edit, so the two limits cannot drift apart.
    DDV_MaxChars(dx, CmdLine, kPathLimit);
    DDX_Text(dx, Edit(1026), QWCmdLine);
    DDV_MaxChars(dx, QWCmdLine, kPathLimit);
    DDX_Text(dx, Edit(1027), DPCmdLine);
    DDV_MaxChars(dx, DPCmdLine, kPathLimit);
    DDX_Text(dx, Edit(1002), WorkDir);
    DDV_MaxChars(dx, WorkDir, kPathLimit);
    DDX_Check(dx, CheckBox(1020), QScript);
    DDX_Check(dx, CheckBox(1024), DisConA);
    DDX_Text(dx, Edit(1025), DisConK);
    DDV_MaxChars(dx, DisConK, kKeyLimit);
}
