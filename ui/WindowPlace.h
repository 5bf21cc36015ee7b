// The main window's place, size and layout: restored from the profile as the
// window opens, kept there as it closes; a first start without any takes a
// good share of the screen, and the window never lies past the screen's edge.
#pragma once

#include <QMargins>

class CDetailsPane;
struct Settings;
class QTableView;
class QWidget;

class CWindowPlace {
public:
    // Keeps the place in settings, which it reads to restore it.
    CWindowPlace(Settings& settings, QWidget& window, QTableView& table, CDetailsPane& pane);

    // Reads the profile's place, size, columns and pane; the place is the
    // frame's, known once the window is made, so a window open already is
    // placed now, one still to be shown once Shown is called.
    void Restore();
    // The window has shown (not spontaneously): placed and laid out once.
    void Shown();
    // Writes the place, the size, the columns and the pane to the profile.
    void Keep();

private:
    // The kept place or the screen's middle, on the screen, and the pane as
    // the last run left it; once the window is made and laid out.
    void PlaceAndLayOut();
    // No size kept: a good share of the screen (placed in its middle).
    void FirstWindowSize();
    // The frame's width on each side of the window.
    QMargins FrameMargins() const;
    // A window past the screen's edge moves in, and shrinks if it must.
    void KeepOnScreen();

    Settings& m_settings;
    QWidget& m_window;
    QTableView& m_table;
    CDetailsPane& m_pane;
    bool m_bPlaceRead = false; // the profile's place and layout are read
    bool m_bPlaced = false;    // and applied to the window
    bool m_bFirstPlace = false;
};
