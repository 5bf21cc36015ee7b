/*
 * Takes clamped decimal numbers off the front of a text. ParseDecimal runs ReadDecimal on its own
 * copy of the view and accepts the number only when nothing is left over.
 */
#include "servers/NumberReader.h"

namespace {
// Past this the clamp decides; growing further could only overflow.
constexpr long long kSaturated = 1LL << 32;
} // namespace

bool ReadDecimal(std::string_view& text, int low, int high, int& out) {
    std::size_t i = 0;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        bNegative = text[i++] == '-';
    const std::size_t first = i;
    long long value = 0;
    // Digits after saturation are consumed but not added, so value stays under ten times
    // kSaturated.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < kSaturated)
            value = value * 10 + (text[i] - '0');
    if (i == first)
        return false;
    if (bNegative)
        value = -value;
    // With 0..255, "-4" gives 0 and "999" gives 255.
    out = static_cast<int>(value < low ? low : value > high ? high : value);
    text.remove_prefix(i);
    return true;
}

bool ParseDecimal(std::string_view text, int low, int high, int& out) {
    int value = 0;
    if (!ReadDecimal(text, low, high, value) || !text.empty())
        return false;
    out = value;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
