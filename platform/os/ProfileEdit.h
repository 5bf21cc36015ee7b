// A batch of changes to a profile file: the file is read once, every key is
// set in memory, and Commit replaces the file once, atomically.
#pragma once

#include <string>
#include <vector>

class CProfileEdit {
public:
    // Reads the file at path; a missing file is an empty profile.
    explicit CProfileEdit(std::string path);

    // Replaces the key's value where it stands, or adds the key at the end of
    // its section, or the section at the end of the text. The value is read
    // back exactly as given.
    void SetString(const char* section, const char* key, const char* value);
    void SetInt(const char* section, const char* key, int value);

    // Writes the text over the file in one atomic replacement, creating its
    // directories when needed. False when the file could not be read at the
    // start or cannot be written now; the file is left as it was then and
    // Error() tells why.
    bool Commit();
    // The errno of the failure; 0 without one.
    int Error() const { return m_nError; }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::string m_path;
    std::vector<std::string> m_lines;
    int m_nError = 0;
};
