// The profile keys of the settings, in the order in which the profile is read
// and written.
#pragma once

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
};

extern const SettingKey kSettingKeys[];
extern const std::size_t kSettingKeyCount; // 40
