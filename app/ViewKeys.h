// Writes the view's own keys (the list's order, the window's place) as they
// change, without rewriting the settings that the sheet owns.
#pragma once

void SaveSortChoice();
void SaveWindowPlace();
