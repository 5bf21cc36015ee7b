/*
 * Loads and saves the settings through one table that ties each profile key to a member of
 * Settings, with its section, its default and, for integers, its range. Load takes one snapshot of
 * the profile and walks the table; Save walks the same table into one edit and commits it. A row
 * is either an integer row, with pInt set, or a text row, with pText set, and both walks choose by
 * pInt alone. A member without a row is neither read nor written here.
 */
#include "app/SettingsKeys.h"

#include "app/BuiltinSources.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "probe/ProbeRun.h"
#include "servers/PlayerCount.h"

#include <string>

namespace {
// Text rows take their default through a function, because that of WorkDir depends on HOME and is
// known only at run time. The constant defaults are wrapped in functions too, so that all text
// rows have the same shape.
const char* Empty() {
    return "";
}
const char* DefaultCmdLine() {
    return kDefaultCmdLine;
}
const char* DefaultUserHttp1() {
    return kDefaultUserHttp1;
}
const char* DefaultHubUrl() {
    return kDefaultHubUrl;
}
const char* DefaultDisConK() {
    return "Q";
}
const char* DefaultMasterHost1() {
    return kDefaultMasterHost1;
}
const char* DefaultMasterHost2() {
    return kDefaultMasterHost2;
}
const char* DefaultMasterHost3() {
    return kDefaultMasterHost3;
}
const char* DefaultMasterGames() {
    return kDefaultMasterGames;
}
const char* DefaultQWMasterHost1() {
    return kDefaultQWMasterHost1;
}
const char* DefaultQWMasterHost2() {
    return kDefaultQWMasterHost2;
}
const char* DefaultQWMasterHost3() {
    return kDefaultQWMasterHost3;
}
const char* DefaultQWCmdLine() {
    return kDefaultQWCmdLine;
}
const char* DefaultDPCmdLine() {
    return kDefaultDPCmdLine;
}

// The member's name is also the key's text, so renaming a member renames its key, and values saved
// under the old key are no longer found. The null pText and the size 0 are never used, as pInt is
// set.
#define VARN_INT(section, name, def, range)                                                        \
    { section, #name, &Settings::name, nullptr, 0, def, nullptr, range }
#define VARN_FLAG(section, name, def) VARN_INT(section, name, def, settingrange::kFlag)
// The lambda captures nothing, so it converts to the plain function pointer that pText is. The
// size is that of the whole array, terminator included: MapName, a char[4], holds three
// characters. The default 0 and the empty range only fill the places of the integer fields.
#define VARN_TEXT(section, name, def)                                                              \
    {                                                                                              \
        section, #name, nullptr, [](Settings& s) -> char* { return s.name; },                      \
            sizeof(Settings::name), 0, def, SettingRange {}                                        \
    }

// These names are looked up in the user's profile as they stand: after a change here, values kept
// under the old section are not read and the defaults apply.
constexpr const char* kSources = "Varn Sources";
constexpr const char* kFiltering = "Varn Filtering";
constexpr const char* kQuake = "Varn Quake";
constexpr const char* kPing = "Varn Ping";
constexpr const char* kVarn = "Varn";
constexpr const char* kMasters = "Varn Masters";
constexpr const char* kFriends = "Varn Friends";
constexpr const char* kFavourites = "Varn Favourites";
constexpr const char* kPlayers = "Varn Players";
constexpr const char* kWatch = "Varn Watch";
} // namespace

// A new setting needs its member in Settings and one row here; Load and Save then handle it
// without further change. The macros fill SettingKey by position, so its fields and the macros
// must keep the same order.
const SettingKey kSettingKeys[] = {
    VARN_FLAG(kSources, Vornak, 1),
    VARN_FLAG(kSources, Ebrisk, 0),
    VARN_FLAG(kSources, Oskrel, 0),
    VARN_FLAG(kSources, Tepik, 0),
    VARN_FLAG(kSources, Finger1, 0),
    VARN_FLAG(kSources, Http1, 0),
    VARN_FLAG(kSources, Http2, 0),
    VARN_FLAG(kSources, Http3, 0),
    VARN_TEXT(kSources, UserFing, Empty),
    VARN_TEXT(kSources, UserHttp1, DefaultUserHttp1),
    VARN_TEXT(kSources, UserHttp2, Empty),
    VARN_TEXT(kSources, UserHttp3, Empty),
    VARN_FLAG(kSources, Hub, 0),
    VARN_TEXT(kSources, HubUrl, DefaultHubUrl),
    VARN_FLAG(kFiltering, ServDown, 0),
    VARN_FLAG(kFiltering, ServFull, 0),
    VARN_FLAG(kFiltering, ServPing, 0),
    VARN_FLAG(kFiltering, ServTime, 0),
    VARN_INT(kFiltering, PingTime, 0, settingrange::kPingTime),
    VARN_INT(kFiltering, TimeOuts, 0, settingrange::kTimeOuts),
    VARN_FLAG(kFiltering, MapStart, 0),
    VARN_TEXT(kFiltering, MapName, Empty),
    VARN_FLAG(kFiltering, ServEmpty, 0),
    VARN_FLAG(kFiltering, MatchOn, 0),
    VARN_FLAG(kFiltering, ModeOnly, 0),
    VARN_TEXT(kFiltering, ModeName, Empty),
    VARN_INT(kFiltering, AddrFamily, 0, settingrange::kAddrFamily),
    VARN_TEXT(kFiltering, Countries, Empty),
    VARN_INT(kFiltering, Continent, 0, settingrange::kContinent),
    VARN_FLAG(kFiltering, ShowRelays, 0),
    VARN_TEXT(kQuake, CmdLine, DefaultCmdLine),
    VARN_TEXT(kQuake, QWCmdLine, DefaultQWCmdLine),
    VARN_TEXT(kQuake, DPCmdLine, DefaultDPCmdLine),
    VARN_TEXT(kQuake, WorkDir, DefaultWorkDir),
    VARN_FLAG(kQuake, QScript, 1),
    VARN_FLAG(kQuake, DisConA, 0),
    VARN_TEXT(kQuake, DisConK, DefaultDisConK),
    VARN_INT(kPing, NbrPings, 4, settingrange::kNbrPings),
    VARN_INT(kPing, PingResp, 800, settingrange::kPingResp),
    VARN_INT(kPing, QueryResp, 800, settingrange::kQueryResp),
    VARN_INT(kPing, MaxProbes, 200, settingrange::kMaxProbes),
    VARN_INT(kPing, SendRate, kDefaultSendRate, settingrange::kSendRate),
    VARN_FLAG(kVarn, TermVarn, 0),
    VARN_FLAG(kVarn, PingLoad, 1),
    VARN_FLAG(kVarn, AutoSave, 0),
    VARN_FLAG(kVarn, AutoLoad, 0),
    VARN_FLAG(kVarn, AutoStart, 0),
    VARN_INT(kVarn, SortColumn, 0, settingrange::kSortColumn),
    VARN_FLAG(kVarn, SortDescending, 0),
    VARN_INT(kVarn, WindowX, 0, settingrange::kWindowPlace),
    VARN_INT(kVarn, WindowY, 0, settingrange::kWindowPlace),
    VARN_INT(kVarn, WindowW, 0, settingrange::kWindowSize),
    VARN_INT(kVarn, WindowH, 0, settingrange::kWindowSize),
    VARN_FLAG(kMasters, Master1, 1),
    VARN_FLAG(kMasters, Master2, 1),
    VARN_FLAG(kMasters, Master3, 0),
    VARN_TEXT(kMasters, MasterHost1, DefaultMasterHost1),
    VARN_TEXT(kMasters, MasterHost2, DefaultMasterHost2),
    VARN_TEXT(kMasters, MasterHost3, DefaultMasterHost3),
    VARN_TEXT(kMasters, MasterGames, DefaultMasterGames),
    VARN_FLAG(kMasters, QWMaster1, 1),
    VARN_FLAG(kMasters, QWMaster2, 1),
    VARN_FLAG(kMasters, QWMaster3, 0),
    VARN_TEXT(kMasters, QWMasterHost1, DefaultQWMasterHost1),
    VARN_TEXT(kMasters, QWMasterHost2, DefaultQWMasterHost2),
    VARN_TEXT(kMasters, QWMasterHost3, DefaultQWMasterHost3),
    VARN_TEXT(kFriends, Friends, Empty),
    VARN_FLAG(kFriends, FriendsFirst, 0),
    VARN_FLAG(kFriends, Notify, 1),
    VARN_FLAG(kFavourites, FavOnly, 0),
    VARN_FLAG(kFavourites, FavFirst, 0),
    VARN_INT(kFavourites, NotifyCount, 0, settingrange::kNotifyCount),
    VARN_FLAG(kPlayers, CountBots, 0),
    VARN_INT(kWatch, WatchMinutes, 0, settingrange::kWatchMinutes),
};
// The header declares the array without a size, so the count can be taken only here, where the
// rows are known.
const std::size_t kSettingKeyCount = sizeof kSettingKeys / sizeof kSettingKeys[0];

void Settings::Load() {
    // One reading for every key: a lookup per key would read the file 56 times.
    const CProfileSnapshot profile = AppProfile().Read();
    // A failed reading only warns: the loop below still runs, so each setting in the table gets a
    // value.
    if (!profile.Problem().empty()) {
        char szText[768];
        FormatText(szText, sizeof szText,
                   "The settings could not be read from %s: %s.\nThe defaults are used, and "
                   "the file is not replaced.",
                   AppProfile().Path().c_str(), profile.Problem().c_str());
        ::MessageBox(szText, nullptr, BoxButtons::Ok, BoxIcon::Warning);
    }
    // For example, MaxProbes=5000 lies outside 1 to 1000 and becomes 200, while PingResp=900 lies
    // within 100 to 2000 and is kept.
    for (const SettingKey& k : kSettingKeys) {
        if (k.pInt) {
            // A hand-edited value that the sheet would refuse takes the
            // default, as the rest of the program relies on the ranges.
            this->*k.pInt = k.Checked(profile.GetInt(k.section, k.key, k.nDefault), k.nDefault);
        } else {
            // A value longer than its field is cut to the field.
            const std::string value = profile.GetString(k.section, k.key, k.pszDefault());
            // The row's own size is passed, as the fields differ: 4 bytes for DisConK, 4096 for
            // Friends.
            CopyText(k.pText(*this), k.textSize, value.c_str());
        }
    }
}

bool Settings::Save(int* pnError) {
    // All values are gathered in one edit and nothing is committed until the loop is done, so the
    // keys go out together. Values are written as they are; ranges are checked on loading, not
    // here.
    CProfileEdit edit = AppProfile().Edit();
    for (const SettingKey& k : kSettingKeys) {
        if (k.pInt)
            edit.SetInt(k.section, k.key, this->*k.pInt);
        else
            edit.SetString(k.section, k.key, k.pText(*this));
    }
    const bool bOk = edit.Commit();
    // Read after Commit, so that it tells the commit's own error. It is stored on success too, so
    // callers go by the returned bool.
    if (pnError)
        *pnError = edit.Error();
    return bOk;
}
