#include "app/Settings.h"

#include "app/SettingsKeys.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"

#include <cstdlib>
#include <string>

Settings g_Settings;

const char* DefaultWorkDir() {
    static std::string dir;
    const char* home = std::getenv("HOME");
    dir = std::string(home ? home : "") + "/quake/";
    return dir.c_str();
}

namespace {
const char* Empty() {
    return "";
}
const char* DefaultCmdLine() {
    return kDefaultCmdLine;
}
const char* DefaultUserHttp1() {
    return kDefaultUserHttp1;
}
const char* DefaultDisConK() {
    return "Q";
}

#define VARN_INT(section, name, def)                                                               \
    { section, #name, &Settings::name, nullptr, 0, def, nullptr }
#define VARN_TEXT(section, name, def)                                                              \
    {                                                                                              \
        section, #name, nullptr, [](Settings& s) -> char* { return s.name; },                      \
            sizeof(Settings::name), 0, def                                                         \
    }

constexpr const char* kSources = "Varn Sources";
constexpr const char* kFiltering = "Varn Filtering";
constexpr const char* kQuake = "Varn Quake";
constexpr const char* kPing = "Varn Ping";
constexpr const char* kVarn = "Varn";
} // namespace

const SettingKey kSettingKeys[] = {
    VARN_INT(kSources, Vornak, 1),
    VARN_INT(kSources, Ebrisk, 0),
    VARN_INT(kSources, Oskrel, 0),
    VARN_INT(kSources, Tepik, 0),
    VARN_INT(kSources, Finger1, 0),
    VARN_INT(kSources, Http1, 0),
    VARN_INT(kSources, Http2, 0),
    VARN_INT(kSources, Http3, 0),
    VARN_TEXT(kSources, UserFing, Empty),
    VARN_TEXT(kSources, UserHttp1, DefaultUserHttp1),
    VARN_TEXT(kSources, UserHttp2, Empty),
    VARN_TEXT(kSources, UserHttp3, Empty),
    VARN_INT(kFiltering, ServDown, 0),
    VARN_INT(kFiltering, ServFull, 0),
    VARN_INT(kFiltering, ServPing, 0),
    VARN_INT(kFiltering, ServTime, 0),
    VARN_INT(kFiltering, PingTime, 0),
    VARN_INT(kFiltering, TimeOuts, 0),
    VARN_INT(kFiltering, MapStart, 0),
    VARN_TEXT(kFiltering, MapName, Empty),
    VARN_INT(kFiltering, ServEmpty, 0),
    VARN_TEXT(kQuake, CmdLine, DefaultCmdLine),
    VARN_TEXT(kQuake, WorkDir, DefaultWorkDir),
    VARN_INT(kQuake, QScript, 1),
    VARN_INT(kQuake, DisConA, 0),
    VARN_TEXT(kQuake, DisConK, DefaultDisConK),
    VARN_INT(kPing, NbrPings, 4),
    VARN_INT(kPing, PingResp, 800),
    VARN_INT(kPing, QueryResp, 800),
    VARN_INT(kVarn, TermVarn, 0),
    VARN_INT(kVarn, PingLoad, 1),
    VARN_INT(kVarn, AutoSave, 0),
    VARN_INT(kVarn, AutoLoad, 0),
    VARN_INT(kVarn, AutoStart, 0),
    VARN_INT(kVarn, SortColumn, 0),
    VARN_INT(kVarn, SortDescending, 0),
    VARN_INT(kVarn, WindowX, 0),
    VARN_INT(kVarn, WindowY, 0),
    VARN_INT(kVarn, WindowW, 0),
    VARN_INT(kVarn, WindowH, 0),
};
const std::size_t kSettingKeyCount = sizeof kSettingKeys / sizeof kSettingKeys[0];

void Settings::Load() {
    const CProfile& profile = AppProfile();
    for (const SettingKey& k : kSettingKeys) {
        if (k.pInt) {
            this->*k.pInt = profile.GetInt(k.section, k.key, k.nDefault);
        } else {
            // A value longer than its field is cut to the field.
            const std::string value = profile.GetString(k.section, k.key, k.pszDefault());
            CopyText(k.pText(*this), k.textSize, value.c_str());
        }
    }
}

void Settings::Save() {
    CProfile& profile = AppProfile();
    for (const SettingKey& k : kSettingKeys) {
        if (k.pInt)
            profile.WriteInt(k.section, k.key, this->*k.pInt);
        else
            profile.WriteString(k.section, k.key, k.pText(*this));
    }
}
