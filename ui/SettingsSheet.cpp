// Copies between the settings record, the profile and the configuration
// sheet's pages.
#include "ui/SettingsSheet.h"

#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "platform/os/BoundedText.h"
#include "platform/os/Profile.h"
#include "ui/VarnProp.h"

#include <cstring>
#include <string>

namespace {
// The page member that holds a setting: an integer or a text.
struct SheetField {
    const char* key;
    int* pInt;
    std::string* pText;
};

SheetField FindField(CVarnProp& s, const char* key) {
    const SheetField fields[] = {
        {"Vornak", &s.m_Page1.Vornak, nullptr},
        {"Ebrisk", &s.m_Page1.Ebrisk, nullptr},
        {"Oskrel", &s.m_Page1.Oskrel, nullptr},
        {"Tepik", &s.m_Page1.Tepik, nullptr},
        {"Finger1", &s.m_Page1.Finger1, nullptr},
        {"Http1", &s.m_Page1.Http1, nullptr},
        {"Http2", &s.m_Page1.Http2, nullptr},
        {"Http3", &s.m_Page1.Http3, nullptr},
        {"UserFing", nullptr, &s.m_Page1.UserFing},
        {"UserHttp1", nullptr, &s.m_Page1.UserHttp1},
        {"UserHttp2", nullptr, &s.m_Page1.UserHttp2},
        {"UserHttp3", nullptr, &s.m_Page1.UserHttp3},
        {"Hub", &s.m_Page1.Hub, nullptr},
        {"HubUrl", nullptr, &s.m_Page1.HubUrl},
        {"ServDown", &s.m_Page2.ServDown, nullptr},
        {"ServFull", &s.m_Page2.ServFull, nullptr},
        {"ServPing", &s.m_Page2.ServPing, nullptr},
        {"ServTime", &s.m_Page2.ServTime, nullptr},
        {"PingTime", &s.m_Page2.PingTime, nullptr},
        {"TimeOuts", &s.m_Page2.TimeOuts, nullptr},
        {"MapStart", &s.m_Page2.MapStart, nullptr},
        {"MapName", nullptr, &s.m_Page2.MapName},
        {"ServEmpty", &s.m_Page2.ServEmpty, nullptr},
        {"AddrFamily", &s.m_Page2.AddrFamily, nullptr},
        {"MatchOn", &s.m_Page2.MatchOn, nullptr},
        {"ModeOnly", &s.m_Page2.ModeOnly, nullptr},
        {"ModeName", nullptr, &s.m_Page2.ModeName},
        {"Countries", nullptr, &s.m_Page2.Countries},
        {"Continent", &s.m_Page2.Continent, nullptr},
        {"ShowRelays", &s.m_Page2.ShowRelays, nullptr},
        {"CmdLine", nullptr, &s.m_Page3.CmdLine},
        {"QWCmdLine", nullptr, &s.m_Page3.QWCmdLine},
        {"DPCmdLine", nullptr, &s.m_Page3.DPCmdLine},
        {"WorkDir", nullptr, &s.m_Page3.WorkDir},
        {"QScript", &s.m_Page3.QScript, nullptr},
        {"DisConA", &s.m_Page3.DisConA, nullptr},
        {"DisConK", nullptr, &s.m_Page3.DisConK},
        {"NbrPings", &s.m_Page4.NbrPings, nullptr},
        {"PingResp", &s.m_Page4.PingResp, nullptr},
        {"QueryResp", &s.m_Page4.QueryResp, nullptr},
        {"MaxProbes", &s.m_Page4.MaxProbes, nullptr},
        {"SendRate", &s.m_Page4.SendRate, nullptr},
        {"TermVarn", &s.m_Page5.TermVarn, nullptr},
        {"PingLoad", &s.m_Page5.PingLoad, nullptr},
        {"AutoSave", &s.m_Page5.AutoSave, nullptr},
        {"AutoLoad", &s.m_Page5.AutoLoad, nullptr},
        {"AutoStart", &s.m_Page5.AutoStart, nullptr},
        {"Master1", &s.m_Page6.Master1, nullptr},
        {"Master2", &s.m_Page6.Master2, nullptr},
        {"Master3", &s.m_Page6.Master3, nullptr},
        {"MasterHost1", nullptr, &s.m_Page6.MasterHost1},
        {"MasterHost2", nullptr, &s.m_Page6.MasterHost2},
        {"MasterHost3", nullptr, &s.m_Page6.MasterHost3},
        {"MasterGames", nullptr, &s.m_Page6.MasterGames},
        {"QWMaster1", &s.m_Page6.QWMaster1, nullptr},
        {"QWMaster2", &s.m_Page6.QWMaster2, nullptr},
        {"QWMaster3", &s.m_Page6.QWMaster3, nullptr},
        {"QWMasterHost1", nullptr, &s.m_Page6.QWMasterHost1},
        {"QWMasterHost2", nullptr, &s.m_Page6.QWMasterHost2},
        {"QWMasterHost3", nullptr, &s.m_Page6.QWMasterHost3},
        {"Friends", nullptr, &s.m_Page7.Friends},
        {"FriendsFirst", &s.m_Page7.FriendsFirst, nullptr},
        {"Notify", &s.m_Page7.Notify, nullptr},
        {"FavOnly", &s.m_Page7.FavOnly, nullptr},
        {"FavFirst", &s.m_Page7.FavFirst, nullptr},
        {"NotifyCount", &s.m_Page7.NotifyCount, nullptr},
        {"CountBots", &s.m_Page7.CountBots, nullptr},
        {"WatchMinutes", &s.m_Page7.WatchMinutes, nullptr},
    };
    for (const SheetField& field : fields) {
        if (std::strcmp(field.key, key) == 0)
            return field;
    }
    return {key, nullptr, nullptr};
}
} // namespace

void SettingsToSheet(Settings& s, CVarnProp& sheet) {
    // One reading of the file for every key.
    const CProfileSnapshot profile = AppProfile().Read();
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        const SheetField field = FindField(sheet, k.key);
        // A value edited outside its range while the program ran must not
        // slip through a page that is never shown and so never checked.
        if (k.pInt && field.pInt)
            *field.pInt = k.Checked(profile.GetInt(k.section, k.key, s.*k.pInt), s.*k.pInt);
        else if (k.pText && field.pText)
            *field.pText = profile.GetString(k.section, k.key, k.pText(s));
    }
}

void SettingsFromSheet(Settings& s, CVarnProp& sheet) {
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        const SheetField field = FindField(sheet, k.key);
        if (k.pInt && field.pInt) {
            s.*k.pInt = *field.pInt;
        } else if (k.pText && field.pText) {
            // Texts longer than their field, such as those of a page never
            // shown, are cut to the field.
            CopyText(k.pText(s), k.textSize, field.pText->c_str());
        }
    }
    // The working directory always ends in the separator, so the paths built
    // on it need none of their own; even when cut, the separator stays.
    std::string dir = sheet.m_Page3.WorkDir;
    if (dir.size() > sizeof s.WorkDir - 1)
        dir.resize(sizeof s.WorkDir - 1);
    if (dir.empty() || dir.back() != '/') {
        if (dir.size() > sizeof s.WorkDir - 2)
            dir.resize(sizeof s.WorkDir - 2);
        dir += '/';
    }
    CopyText(s.WorkDir, dir.c_str());
}
