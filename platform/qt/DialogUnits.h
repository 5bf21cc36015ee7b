#pragma once

#include <QFont>
#include <QRect>

// Converts a rectangle in dialog units to pixels by the rule of the original
// dialogs: x units are a quarter of the average character width, y units an
// eighth of the character height, both of the dialog's font.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy);

class QWidget;

// Gives a control the font and puts it at a rectangle in dialog units.
void PlaceInDialogUnits(QWidget* control, const QFont& font, int x, int y, int cx, int cy);

// The fixed-pitch font of the main window and the font of the other dialogs.
QFont MainWindowFont();
QFont DialogFont();
