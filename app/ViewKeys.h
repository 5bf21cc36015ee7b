// Writes the view's own keys (the list's order, the window's place) as they
// change, without rewriting the settings that the sheet owns: each group in
// one replacement of the profile, and none when the profile holds its values.
#pragma once

void SaveSortChoice();
void SaveWindowPlace();
