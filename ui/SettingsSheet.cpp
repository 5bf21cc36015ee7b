// Copies between the settings record, the profile and the configuration
// sheet's pages.
#include "ui/SettingsSheet.h"

#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"
#include "ui/ConfigSheet.h"

#include <cstring>
#include <string>

namespace {
// The page member that holds a setting: an integer or a text.
struct SheetField {
    // Spelled exactly as in kSettingKeys, since the two are matched by text.
    const char* key;
    // Points into a page of the sheet, so it must not outlive that sheet. Null for a text setting.
    int* pInt;
    // Null for an integer setting; a found field has exactly one of the two pointers set.
    std::string* pText;
};

// Pairs a key with the page member that edits it. The result is a copy, but its pointers lead to
// the live members, so callers both read and write the sheet through it.
SheetField FindField(CConfigSheet& s, const char* key) {
    // Built anew on each call because the addresses belong to the sheet passed in. A new setting
    // on a page needs its row here as well as its entry in kSettingKeys; with only one of them it
    // is never copied.
    const SheetField fields[] = {
        {"Vornak", &s.m_sourcesPage.Vornak, nullptr},
        {"Ebrisk", &s.m_sourcesPage.Ebrisk, nullptr},
        {"Oskrel", &s.m_sourcesPage.Oskrel, nullptr},
        {"Tepik", &s.m_sourcesPage.Tepik, nullptr},
        {"Finger1", &s.m_sourcesPage.Finger1, nullptr},
        {"Http1", &s.m_sourcesPage.Http1, nullptr},
        {"Http2", &s.m_sourcesPage.Http2, nullptr},
        {"Http3", &s.m_sourcesPage.Http3, nullptr},
        {"UserFing", nullptr, &s.m_sourcesPage.UserFing},
        {"UserHttp1", nullptr, &s.m_sourcesPage.UserHttp1},
        {"UserHttp2", nullptr, &s.m_sourcesPage.UserHttp2},
        {"UserHttp3", nullptr, &s.m_sourcesPage.UserHttp3},
        {"Hub", &s.m_sourcesPage.Hub, nullptr},
        {"HubUrl", nullptr, &s.m_sourcesPage.HubUrl},
        {"ServDown", &s.m_filteringPage.ServDown, nullptr},
        {"ServFull", &s.m_filteringPage.ServFull, nullptr},
        {"ServPing", &s.m_filteringPage.ServPing, nullptr},
        {"ServTime", &s.m_filteringPage.ServTime, nullptr},
        {"PingTime", &s.m_filteringPage.PingTime, nullptr},
        {"TimeOuts", &s.m_filteringPage.TimeOuts, nullptr},
        {"MapStart", &s.m_filteringPage.MapStart, nullptr},
        {"MapName", nullptr, &s.m_filteringPage.MapName},
        {"ServEmpty", &s.m_filteringPage.ServEmpty, nullptr},
        {"AddrFamily", &s.m_filteringPage.AddrFamily, nullptr},
        {"MatchOn", &s.m_filteringPage.MatchOn, nullptr},
        {"ModeOnly", &s.m_filteringPage.ModeOnly, nullptr},
        {"ModeName", nullptr, &s.m_filteringPage.ModeName},
        {"Countries", nullptr, &s.m_filteringPage.Countries},
        {"Continent", &s.m_filteringPage.Continent, nullptr},
        {"ShowRelays", &s.m_filteringPage.ShowRelays, nullptr},
        {"CmdLine", nullptr, &s.m_gamePage.CmdLine},
        {"QWCmdLine", nullptr, &s.m_gamePage.QWCmdLine},
        {"DPCmdLine", nullptr, &s.m_gamePage.DPCmdLine},
        {"WorkDir", nullptr, &s.m_gamePage.WorkDir},
        {"QScript", &s.m_gamePage.QScript, nullptr},
        {"DisConA", &s.m_gamePage.DisConA, nullptr},
        {"DisConK", nullptr, &s.m_gamePage.DisConK},
        {"NbrPings", &s.m_pingPage.NbrPings, nullptr},
        {"PingResp", &s.m_pingPage.PingResp, nullptr},
        {"QueryResp", &s.m_pingPage.QueryResp, nullptr},
        {"MaxProbes", &s.m_pingPage.MaxProbes, nullptr},
        {"SendRate", &s.m_pingPage.SendRate, nullptr},
        {"TermVarn", &s.m_programPage.TermVarn, nullptr},
        {"PingLoad", &s.m_programPage.PingLoad, nullptr},
        {"AutoSave", &s.m_programPage.AutoSave, nullptr},
        {"AutoLoad", &s.m_programPage.AutoLoad, nullptr},
        {"AutoStart", &s.m_programPage.AutoStart, nullptr},
        {"Master1", &s.m_mastersPage.Master1, nullptr},
        {"Master2", &s.m_mastersPage.Master2, nullptr},
        {"Master3", &s.m_mastersPage.Master3, nullptr},
        {"MasterHost1", nullptr, &s.m_mastersPage.MasterHost1},
        {"MasterHost2", nullptr, &s.m_mastersPage.MasterHost2},
        {"MasterHost3", nullptr, &s.m_mastersPage.MasterHost3},
        {"MasterGames", nullptr, &s.m_mastersPage.MasterGames},
        {"QWMaster1", &s.m_mastersPage.QWMaster1, nullptr},
        {"QWMaster2", &s.m_mastersPage.QWMaster2, nullptr},
        {"QWMaster3", &s.m_mastersPage.QWMaster3, nullptr},
        {"QWMasterHost1", nullptr, &s.m_mastersPage.QWMasterHost1},
        {"QWMasterHost2", nullptr, &s.m_mastersPage.QWMasterHost2},
        {"QWMasterHost3", nullptr, &s.m_mastersPage.QWMasterHost3},
        {"Friends", nullptr, &s.m_peoplePage.Friends},
        {"FriendsFirst", &s.m_peoplePage.FriendsFirst, nullptr},
        {"Notify", &s.m_peoplePage.Notify, nullptr},
        {"FavOnly", &s.m_peoplePage.FavOnly, nullptr},
        {"FavFirst", &s.m_peoplePage.FavFirst, nullptr},
        {"NotifyCount", &s.m_peoplePage.NotifyCount, nullptr},
        {"CountBots", &s.m_peoplePage.CountBots, nullptr},
        {"WatchMinutes", &s.m_peoplePage.WatchMinutes, nullptr},
    };
    for (const SheetField& field : fields) {
        // The whole key must match, case included. "MapName" passes over "MapStart" and returns a
        // null pInt with pText at the filtering page's MapName, so callers take their text branch.
        if (std::strcmp(field.key, key) == 0)
            return field;
    }
    // A key without a page member gets two null pointers. Both callers test them before use, so
    // such a setting is passed over and keeps its value in the record.
    return {key, nullptr, nullptr};
}
} // namespace

// The record is only read here, as the fallback. A value changed in the record but not yet in the
// profile therefore shows as the profile has it.
void SettingsToSheet(Settings& s, CConfigSheet& sheet) {
    // One reading of the file for every key.
    const CProfileSnapshot profile = AppProfile().Read();
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        // The kinds must agree on both sides: a key that is an integer in one table and a text in
        // the other matches neither branch below and is skipped.
        const SheetField field = FindField(sheet, k.key);
        // A value edited outside its range while the program ran must not
        // slip through a page that is never shown and so never checked.
        if (k.pInt && field.pInt)
            *field.pInt = k.Checked(profile.GetInt(k.section, k.key, s.*k.pInt), s.*k.pInt);
        else if (k.pText && field.pText)
            *field.pText = profile.GetString(k.section, k.key, k.pText(s));
    }
}

// Changes the record alone; the profile is not written here. Every listed member is taken, shown
// page or not, so SettingsToSheet must have filled the sheet first, or the pages' initial values
// would replace the settings.
void SettingsFromSheet(Settings& s, CConfigSheet& sheet) {
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        const SheetField field = FindField(sheet, k.key);
        if (k.pInt && field.pInt) {
            // No range check happens at this point: the number is stored as the page holds it,
            // relying on the checks made when the page was filled or left.
            s.*k.pInt = *field.pInt;
        } else if (k.pText && field.pText) {
            // Texts longer than their field, such as those of a page never
            // shown, are cut to the field.
            CopyText(k.pText(s), k.textSize, field.pText->c_str());
        }
    }
    // The working directory always ends in the separator, so the paths built
    // on it need none of their own; even when cut, the separator stays.
    std::string dir = sheet.m_gamePage.WorkDir;
    // Cut first, leaving room for the terminator, so that the test below sees the last character
    // that would really be stored. This works on a copy; the page's own text stays as typed.
    if (dir.size() > sizeof s.WorkDir - 1)
        dir.resize(sizeof s.WorkDir - 1);
    // The empty test must come first, as back() is undefined on an empty string. An empty
    // directory becomes "/".
    if (dir.empty() || dir.back() != '/') {
        // Leaves room for the separator and the terminator. With a field of 8 bytes, "/abcdefgh"
        // is first cut to "/abcdef", then to "/abcde", and ends as "/abcde/": 7 characters and the
        // terminator.
        if (dir.size() > sizeof s.WorkDir - 2)
            dir.resize(sizeof s.WorkDir - 2);
        dir += '/';
    }
    // Must stay after the loop, to replace any WorkDir text copied there without the separator.
    CopyText(s.WorkDir, dir.c_str());
}
