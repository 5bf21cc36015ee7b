#include "platform/os/Profile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The section name of a "[Name]" line, or false for any other line.
bool SectionOf(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const std::size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false for any other line.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';')
        return false;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return true;
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty())
        return true;
    std::string partial;
    for (std::size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            partial = dir.substr(0, i);
            if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

bool WriteWhole(const std::string& path, const std::vector<std::string>& lines) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (!MakeDirectories(dir))
        return false;
    std::string tmpl = path + ".XXXXXX";
    std::unique_ptr<char[]> name(new char[tmpl.size() + 1]);
    std::memcpy(name.get(), tmpl.c_str(), tmpl.size() + 1);
    const int fd = mkstemp(name.get());
    if (fd < 0)
        return false;
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    const char* p = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    fchmodat(AT_FDCWD, name.get(), 0644, 0);
    if (!ok || std::rename(name.get(), path.c_str()) != 0) {
        unlink(name.get());
        return false;
    }
    return true;
}

} // namespace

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
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteString(section, key, text);
}

bool CProfile::WriteString(const char* section, const char* key, const char* value) {
    std::vector<std::string> lines;
    ReadLines(lines);
    const std::string entry = std::string(key) + "=" + (value ? value : "");
    bool inSection = false;
    bool found = false;
    std::size_t insertAt = std::string::npos; // after the last line of the section
    std::string name, k, v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (SectionOf(lines[i], name)) {
            if (inSection)
                break;
            inSection = SameName(name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection) {
            if (KeyOf(lines[i], k, v) && SameName(k, key)) {
                lines[i] = entry;
                found = true;
                break;
            }
            if (!Trim(lines[i]).empty())
                insertAt = i + 1;
        }
    }
    if (!found) {
        if (insertAt == std::string::npos) {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        }
    }
    return WriteWhole(m_path, lines);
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
