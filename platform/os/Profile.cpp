/*
 * Finds the settings file and offers single-key reads and writes, each on its own: a read takes a
 * fresh snapshot, a write opens an edit, sets the key and commits. One shared profile object is
 * created on first use.
 */
#include "platform/os/Profile.h"

#include <cstdlib>
#include <memory>

std::string CProfile::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty variable counts as unset. Then HOME=/root gives /root/.config/varn/varn.ini.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/varn/varn.ini";
}

int CProfile::GetInt(const char* section, const char* key, int nDefault) const {
    return Read().GetInt(section, key, nDefault);
}

std::string CProfile::GetString(const char* section, const char* key,
                                const char* pszDefault) const {
    return Read().GetString(section, key, pszDefault);
}

bool CProfile::WriteInt(const char* section, const char* key, int value) {
    CProfileEdit edit = Edit();
    edit.SetInt(section, key, value);
    return edit.Commit();
}

bool CProfile::WriteString(const char* section, const char* key, const char* value) {
    CProfileEdit edit = Edit();
    edit.SetString(section, key, value);
    return edit.Commit();
}

namespace {
std::unique_ptr<CProfile> g_pAppProfile;
}

CProfile& AppProfile() {
    if (!g_pAppProfile)
        g_pAppProfile = std::make_unique<CProfile>(CProfile::DefaultPath());
    return *g_pAppProfile;
}

void SetAppProfilePath(const std::string& path) {
    // Destroys the previous object, so a reference taken earlier from AppProfile() must not be
    // used after this call.
    g_pAppProfile = std::make_unique<CProfile>(path);
}
