// Makes room for captions that the dialog font draws wider than the
// template's dialog units allow.
#pragma once

class QWidget;

// Widens every label and check box of the area to its whole caption. A
// control that the wider caption would then cover moves right, together with
// every control of its column and beyond, so columns stay aligned; the area's
// minimum width grows to keep the right margin.
void FitCaptions(QWidget* pArea, int nGap, int nMargin);
