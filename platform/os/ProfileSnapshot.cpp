/*
 * Reads a whole profile into lines once and answers lookups from them. The constructor opens the
 * file through OpenRegularFile, collects its bytes and splits them; GetInt and GetString then
 * build on Find. On a failed read the lines stay empty, so lookups give their defaults, and Error
 * and Problem tell this apart from a missing file.
 */
#include "platform/os/ProfileSnapshot.h"

#include "platform/os/ProfileText.h"
#include "platform/os/ReadableFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

using namespace profiletext;

CProfileSnapshot::CProfileSnapshot(const std::string& path) {
    int nError = 0;
    std::FILE* file = OpenRegularFile(path.c_str(), kMaxProfileBytes, m_problem, &nError);
    if (!file) {
        // OpenRegularFile has already put words in m_problem, so they are cleared for a missing
        // file.
        if (nError == ENOENT)
            m_problem.clear();
        else
            m_nError = nError != 0 ? nError : EIO;
        return;
    }
    // The size was checked at the open, but the file may grow while it is
    // read: one byte past the limit is enough to tell.
    std::string text;
    char buffer[8192];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
        if (static_cast<long long>(text.size()) > kMaxProfileBytes)
            break;
    }
    const bool bFailed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int nReadError = errno;
    std::fclose(file);
    if (bFailed) {
        m_nError = nReadError != 0 ? nReadError : EIO;
        m_problem = std::strerror(m_nError);
        return;
    }
    if (static_cast<long long>(text.size()) > kMaxProfileBytes) {
        m_nError = EFBIG;
        m_problem = "larger than " + SizeInWords(kMaxProfileBytes);
        return;
    }
    std::size_t start = 0;
    // A newline at the very end adds no empty line, while one between two others does: "a\n\nb"
    // gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
}

// The first match in file order wins, and a section that appears twice is searched in both places.
// When nothing matches, value is left untouched.
bool CProfileSnapshot::Find(const char* section, const char* key, std::string& value) const {
    bool inSection = false;
    std::string name, k, v;
    for (const std::string& line : m_lines) {
        if (SectionOf(line, name)) {
            inSection = SameName(name, section);
        } else if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

int CProfileSnapshot::GetInt(const char* section, const char* key, int nDefault) const {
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
        // Holding n at INT_MAX + 1 keeps long digit strings from overflowing and still lets a
        // negated value reach INT_MIN: "-99999999999" gives -2147483648, and without the sign the
        // later check gives 2147483647.
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

std::string CProfileSnapshot::GetString(const char* section, const char* key,
                                        const char* pszDefault) const {
    std::string value;
    if (!Find(section, key, value))
        return pszDefault ? pszDefault : "";
    return value;
}
