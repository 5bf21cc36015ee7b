#include "cli/JsonText.h"

#include "servers/QuakeName.h"
#include "servers/QuakeText.h"

#include <algorithm>

// Server texts are raw bytes: shown as the window shows them (Quake's
// coloured characters as their 7-bit counterparts, control bytes as
// blanks), so the output is plain ASCII and valid JSON.
std::string PlainText(const char* text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < limit && text[i]; ++i)
        out += PlainQuakeChar(static_cast<unsigned char>(text[i]));
    return out;
}

namespace {
// Text that holds no control byte (plain, or valid UTF-8) quoted for JSON.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}
} // namespace

std::string JsonString(const char* text, std::size_t limit) {
    return Quoted(PlainText(text, limit));
}

std::string JsonNameFields(const char* key, std::string_view raw, std::size_t limit, bool bUtf8) {
    const std::size_t end = raw.substr(0, limit).find('\0');
    raw = raw.substr(0, std::min(end, limit));
    return "\"" + std::string(key) + "\":" + Quoted(PlainName(raw, bUtf8)) + ",\"" + key +
           "Coloured\":" + Quoted(ColourMarkup(raw, bUtf8));
}
