// The colours of Quake's sixteen player colour rows (shirt and pants), one
// per row: a well-lit entry of the row in Quake's palette.
#pragma once

#include <QColor>
#include <QIcon>

// The row's colour; rows outside 0 to 15 give an invalid colour.
QColor PlayerRowColour(int row);
// A small filled square of the row's colour, or a null icon for no row.
QIcon PlayerSwatch(int row);
