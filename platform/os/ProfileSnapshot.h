// The lines of a profile file, read once: every key of a whole settings
// record is looked up in one reading. Only a regular file of at most
// kMaxProfileBytes is read, so a FIFO, a device or a huge file at the
// profile's path cannot hang or flood the start.
#pragma once

#include <string>
#include <vector>

// A profile of this program holds a few kilobytes; far more is no profile.
constexpr long long kMaxProfileBytes = 1024 * 1024;

class CProfileSnapshot {
public:
    // Reads the file at path. A missing file is an empty profile, no problem.
    explicit CProfileSnapshot(const std::string& path);

    // The value of the key of the section; false when either is missing.
    bool Find(const char* section, const char* key, std::string& value) const;
    // An optional sign and the decimal digits after it; 0 without digits;
    // the default when the key is missing.
    int GetInt(const char* section, const char* key, int nDefault) const;
    std::string GetString(const char* section, const char* key, const char* pszDefault) const;

    const std::vector<std::string>& Lines() const { return m_lines; }
    // Why a file that is there could not be read, in words; empty when it
    // was read or is missing. The snapshot is empty then.
    const std::string& Problem() const { return m_problem; }
    // The errno of that problem; 0 without one.
    int Error() const { return m_nError; }

private:
    std::vector<std::string> m_lines;
    std::string m_problem;
    int m_nError = 0;
};
