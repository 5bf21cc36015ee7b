/*
 * Turns raw bytes into text of the same length, dropping the high bit of each byte and blanking
 * control characters.
 */
#include "platform/qt/DisplayText.h"

#include <cstring>

QString ToDisplayText(const char* bytes, std::size_t length) {
    QString out;
    out.reserve(static_cast<qsizetype>(length));
    for (std::size_t i = 0; i < length; ++i) {
        // Masking comes before the test, so 0x8A becomes 10 and ends as a blank, while 0xC1
        // becomes A.
        unsigned char c = static_cast<unsigned char>(bytes[i]) & 0x7f;
        out.append(QChar(c < 32 || c == 127 ? ' ' : static_cast<char16_t>(c)));
    }
    return out;
}

QString ToDisplayText(const char* text) {
    return text ? ToDisplayText(text, std::strlen(text)) : QString();
}
