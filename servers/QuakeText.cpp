/*
 * Maps Quake characters to printable ASCII one byte for one, so a plain text is as long as its
 * source.
 */
#include "servers/QuakeText.h"

char PlainQuakeChar(unsigned char c) {
    c &= 0x7F;
    // 0x9B loses its top bit, lies nine past 0x12 and gives '9'.
    if (c >= 0x12 && c <= 0x1B)
        return static_cast<char>('0' + (c - 0x12)); // the gold digits
    switch (c) {
    case 0x05:
    case 0x0E:
    case 0x0F:
    case 0x1C:
        return '.'; // the dots
    case 0x10:
        return '[';
    case 0x11:
        return ']';
    case 0x1D:
        return '<'; // the bar's left end, its middle, its right end
    case 0x1E:
        return '=';
    case 0x1F:
        return '>';
    case 0x0A:
    case 0x0D:
    case 0x09:
        return ' ';
    default:
        break;
    }
    // Low codes without a case above become blanks, which leaves only 0x20 to 0x7E as results.
    if (c < 0x20 || c == 0x7F)
        return ' ';
    return static_cast<char>(c);
}

std::string PlainQuakeText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text)
        plain.push_back(PlainQuakeChar(static_cast<unsigned char>(c)));
    return plain;
}
