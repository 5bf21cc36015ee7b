/*
 * Edits a profile in memory and writes it back whole. The constructor takes the lines and any read
 * error from a CProfileSnapshot, the setters change those lines, and Commit joins them and hands
 * the text to CAtomicFile. An error from the start or from an earlier Commit stays in m_nError and
 * makes later commits fail at once.
 */
#include "platform/os/ProfileEdit.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/ProfileSnapshot.h"
#include "platform/os/ProfileText.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using namespace profiletext;

namespace {
// Creates each level in turn: for "/a/b" the empty first part is skipped, then "/a" and "/a/b" are
// made. A level that exists already counts as success.
int MakeDirectories(const std::string& dir) {
    std::string partial;
    for (std::size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            partial = dir.substr(0, i);
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return errno;
        }
    }
    return 0;
}
} // namespace

CProfileEdit::CProfileEdit(std::string path) : m_path(std::move(path)) {
    // Rewriting a file that is there but cannot be read would lose it, and
    // replacing what is no regular file (a link to a device) must not happen.
    CProfileSnapshot snapshot(m_path);
    m_nError = snapshot.Error();
    m_lines = snapshot.Lines();
}

void CProfileEdit::SetInt(const char* section, const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetString(section, key, text);
}

// Only the first section of that name is searched. With the lines [A], x=1, a blank and [B], a new
// key of A goes to index 2, before the blank line that separates the sections.
void CProfileEdit::SetString(const char* section, const char* key, const char* value) {
    const std::string entry = std::string(key) + "=" + Protect(value ? value : "");
    bool inSection = false;
    std::size_t insertAt = std::string::npos; // after the last line of the section
    std::string name, k, v;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (SectionOf(m_lines[i], name)) {
            if (inSection)
                break;
            inSection = SameName(name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection) {
            if (KeyOf(m_lines[i], k, v) && SameName(k, key)) {
                m_lines[i] = entry;
                return;
            }
            if (!Trim(m_lines[i]).empty())
                insertAt = i + 1;
        }
    }
    if (insertAt == std::string::npos) {
        m_lines.push_back(std::string("[") + section + "]");
        m_lines.push_back(entry);
    } else {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
}

bool CProfileEdit::Commit() {
    if (m_nError != 0)
        return false;
    const std::size_t slash = m_path.rfind('/');
    // A path without a slash, or with its only slash at the front, has no directory to create.
    if (slash != std::string::npos && slash > 0) {
        m_nError = MakeDirectories(m_path.substr(0, slash));
        if (m_nError != 0)
            return false;
    }
    CAtomicFile file;
    if (!file.Open(m_path.c_str())) {
        m_nError = file.Error();
        return false;
    }
    std::string text;
    for (const std::string& line : m_lines) {
        // The snapshot removed the line ends, so each line gets one here, the last one included.
        text += line;
        text += '\n';
    }
    file.Write(text);
    if (!file.Commit()) {
        m_nError = file.Error();
        return false;
    }
    return true;
}
