// Private profile (INI) file: sections of key=value lines, read and written
// the way the program's settings expect.
#pragma once

#include "platform/os/ProfileEdit.h"
#include "platform/os/ProfileSnapshot.h"

#include <string>

class CProfile {
public:
    explicit CProfile(std::string path) : m_path(std::move(path)) {}

    // $XDG_CONFIG_HOME/varn/varn.ini, or ~/.config/varn/varn.ini.
    static std::string DefaultPath();

    const std::string& Path() const { return m_path; }

    // The file read once, for looking up many keys; see CProfileSnapshot.
    CProfileSnapshot Read() const { return CProfileSnapshot(m_path); }

    // One key looked up in a reading of its own. An optional sign and the
    // decimal digits after it; 0 without digits; the default when the key or
    // the file is missing or the file cannot be read.
    int GetInt(const char* section, const char* key, int nDefault) const;
    std::string GetString(const char* section, const char* key, const char* pszDefault) const;

    // One key written at once: replaces the key's value where it stands, or
    // adds the key at the end of its section, or the section at the end of
    // the file. The file is replaced whole, so a crash never leaves half of
    // it. False on failure.
    bool WriteInt(const char* section, const char* key, int value);
    bool WriteString(const char* section, const char* key, const char* value);

    // Many keys written at once: set them on the edit, then Commit it.
    CProfileEdit Edit() const { return CProfileEdit(m_path); }

private:
    std::string m_path;
};

// The program's own profile, at DefaultPath() unless a test points it elsewhere.
CProfile& AppProfile();
void SetAppProfilePath(const std::string& path);
