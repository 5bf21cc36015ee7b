// The profile keys of the settings, in the order in which the profile is read
// and written.
#pragma once

#include "app/SettingRanges.h"
#include "app/Settings.h"

#include <cstddef>

struct SettingKey {
    const char* section;
    const char* key;
    int Settings::*pInt;       // set for integer settings
    char* (*pText)(Settings&); // set for text settings
    std::size_t textSize;
    int nDefault;
    const char* (*pszDefault)();
    SettingRange range; // of integer settings

    // A value read from the profile, or fallback when it lies outside the
    // range.
    int Checked(int value, int fallback) const { return range.Holds(value) ? value : fallback; }
};

extern const SettingKey kSettingKeys[];
extern const std::size_t kSettingKeyCount; // 69
