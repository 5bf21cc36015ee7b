// Copies between the settings record and the configuration sheet's pages.
#pragma once

struct Settings;
class CConfigSheet;

// Fills the pages from the profile, each value checked against its range,
// the record's value standing in for what the profile lacks.
void SettingsToSheet(Settings& settings, CConfigSheet& sheet);
// Takes the pages' values into the record, texts cut to their fields and the
// working directory ending in "/".
void SettingsFromSheet(Settings& settings, CConfigSheet& sheet);
