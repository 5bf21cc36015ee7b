/*
 * Turns bytes into text one at a time through PlainQuakeChar, with no multi-byte decoding; a null
 * pointer gives an empty string.
 */
#include "platform/qt/DisplayText.h"

#include "servers/QuakeText.h"

#include <cstring>

QString ToDisplayText(const char* bytes, std::size_t length) {
    QString out;
    out.reserve(static_cast<qsizetype>(length));
    for (std::size_t i = 0; i < length; ++i) {
        // The cast keeps bytes above 127 from going negative where char is signed.
        const char c = PlainQuakeChar(static_cast<unsigned char>(bytes[i]));
        out.append(QChar(static_cast<char16_t>(c)));
    }
    return out;
}

QString ToDisplayText(const char* text) {
    return text ? ToDisplayText(text, std::strlen(text)) : QString();
}
