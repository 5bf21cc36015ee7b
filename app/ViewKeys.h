// Writes the view's own keys (the list's order, the window's place, the
// table's columns and the details pane) as they change, without rewriting the
// settings that the sheet owns: each group in one replacement of the
// profile, and none when the profile holds its values.
#pragma once

#include <string>

struct Settings;

void SaveSortChoice(const Settings& settings);
// The list's switch for proxies and relays, which its menu flips too.
void SaveRelaysShown(const Settings& settings);

// The table's columns and the pane's size as the window's widgets keep them,
// in text that a profile line can hold; empty when none was kept.
struct ViewLayout {
    std::string columns;
    int nPaneHeight = 0; // the details pane's, in pixels; 0 for none kept
    bool bDetailsShown = false;
    // The window filled the screen; its place and size are those it returns to.
    bool bMaximized = false;
};
ViewLayout LoadViewLayout();
// The window's place (from the settings) and the layout, together.
void SaveWindowPlaceAndLayout(const Settings& settings, const ViewLayout& layout);
