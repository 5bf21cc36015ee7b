#include "platform/os/Profile.h"

#include "platform/os/ProfileText.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace profiletext;

std::string CProfile::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/varn/varn.ini";
}

bool CProfile::ReadLines(std::vector<std::string>& lines) const {
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool CProfile::Find(const char* section, const char* key, std::string& value) const {
    std::vector<std::string> lines;
    if (!ReadLines(lines))
        return false;
    bool inSection = false;
    std::string name, k, v;
    for (const std::string& line : lines) {
        if (SectionOf(line, name)) {
            inSection = SameName(name, section);
        } else if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

int CProfile::GetInt(const char* section, const char* key, int nDefault) const {
    std::string value;
    if (!Find(section, key, value))
        return nDefault;
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

std::string CProfile::GetString(const char* section, const char* key,
                                const char* pszDefault) const {
    std::string value;
    if (!Find(section, key, value))
        return pszDefault ? pszDefault : "";
    return value;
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
    g_pAppProfile = std::make_unique<CProfile>(path);
}
