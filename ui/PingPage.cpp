/*
 * Lays out five labelled number fields and exchanges each with a member, checked against its range
 * in settingrange. Labels and edits are added as two separate blocks and pair up only by their
 * height on the page, so a label and its edit must be moved together.
 */
#include "ui/PingPage.h"

#include <QLineEdit>

CPingPage::CPingPage() : CSheetPage("Ping", 184, 74) {
    AddLabel("Number of pings to send server", 7, 9, 94, 8);
    AddLabel("Number of ms to wait for ping response", 7, 21, 116, 8);
    AddLabel("Number of ms to wait for Quake Query response", 7, 33, 143, 8);
    AddLabel("Number of servers to probe at once", 7, 45, 116, 8);
    AddLabel("Number of packets to send per second", 7, 57, 122, 8);
    // A label 8 high at 9 and an edit 12 high at 7 share their middle at 13.
    AddEdit(1017, 152, 7, 21, 12);
    AddEdit(1003, 152, 19, 21, 12);
    AddEdit(1004, 152, 31, 21, 12);
    // Five digits fit the packet rate's upper bound.
    AddEdit(1005, 152, 43, 25, 12);
    AddEdit(1006, 152, 55, 25, 12);
    FitControls();
}

void CPingPage::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, Edit(1003), PingResp);
    DDV_MinMaxInt(dx, PingResp, settingrange::kPingResp);
    DDX_Text(dx, Edit(1004), QueryResp);
    DDV_MinMaxInt(dx, QueryResp, settingrange::kQueryResp);
    DDX_Text(dx, Edit(1017), NbrPings);
    DDV_MinMaxInt(dx, NbrPings, settingrange::kNbrPings);
    DDX_Text(dx, Edit(1005), MaxProbes);
    DDV_MinMaxInt(dx, MaxProbes, settingrange::kMaxProbes);
    DDX_Text(dx, Edit(1006), SendRate);
    DDV_MinMaxInt(dx, SendRate, settingrange::kSendRate);
}
