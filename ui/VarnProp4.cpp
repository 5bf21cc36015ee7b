/*
 * Offers the ping count and the two reply timeouts as number edits, exchanged with the page's
 * fields by control id.
 */
#include "ui/VarnProp4.h"

#include <QLineEdit>

CVarnProp4::CVarnProp4() : CVarnPage(131, "Ping", 180, 50) {
    AddLabel("Number of pings to send server", 7, 9, 94, 8);
    AddLabel("Number of ms to wait for ping response", 7, 21, 116, 8);
    AddLabel("Number of ms to wait for Quake Query response", 7, 33, 143, 8);
    AddEdit(1017, 152, 7, 21, 12);
    AddEdit(1003, 152, 19, 21, 12);
    AddEdit(1004, 152, 31, 21, 12);
    FitControls();
}

void CVarnProp4::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, Edit(1003), PingResp);
    // Each check follows its field's exchange, so the number just exchanged is judged: 50 ms falls
    // below the 100 minimum.
    DDV_MinMaxInt(dx, PingResp, 100, 2000);
    DDX_Text(dx, Edit(1004), QueryResp);
    DDV_MinMaxInt(dx, QueryResp, 100, 2000);
    DDX_Text(dx, Edit(1017), NbrPings);
    DDV_MinMaxInt(dx, NbrPings, 1, 100);
}
