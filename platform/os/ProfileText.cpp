/*
 * Splits profile lines into section names, keys and values, and quotes values for writing.
 * SectionOf and KeyOf both trim the line first, and Protect mirrors the trimming and unquoting
 * that KeyOf does.
 */
#include "platform/os/ProfileText.h"

#include <strings.h>

namespace profiletext {
namespace {
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool Quoted(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}
} // namespace

std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && Blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Text after the first closing bracket is ignored, so "[ A ] x" names section "A".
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

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';')
        return false;
    // The first equals sign divides, so "a=b=c" has the key "a" and the value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    if (Quoted(value))
        value = value.substr(1, value.size() - 2);
    return true;
}

std::string Protect(const std::string& value) {
    if (value.empty())
        return value;
    // A value that is itself quoted needs a second pair, because KeyOf removes exactly one.
    if (Quoted(value) || Blank(value.front()) || Blank(value.back()))
        return '"' + value + '"';
    return value;
}

} // namespace profiletext
