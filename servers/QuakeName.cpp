/*
 * Splits a raw name into runs of plain text with one colour each, and derives the other forms from
 * those runs. ColouredName walks the bytes from the front, taking a colour code first, then a
 * doubled caret, then one character. PlainName joins the runs and ColourMarkup writes them out
 * again with codes, so all three agree on what is a code and what is text.
 */
#include "servers/QuakeName.h"

#include "servers/NumberReader.h"
#include "servers/QuakeText.h"

namespace {
// DarkPlaces' ^0 to ^9.
constexpr std::uint32_t kDigitColours[10] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                             0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080, 0x808080};
// Quake's coloured half of the character set, and its gold glyphs.
constexpr std::uint32_t kQuakeRed = 0xC04830;
constexpr std::uint32_t kQuakeGold = 0xD8B030;

bool IsGold(unsigned char c) {
    // Dropping the top bit makes 0x92 count as 0x12, so both halves of the set have gold glyphs.
    c &= 0x7F;
    return (c >= 0x10 && c <= 0x1B);
}

// The length of the UTF-8 character at text's front, 0 when it is none.
std::size_t Utf8Length(std::string_view text) {
    // The text must not be empty, as its first byte is read before any check of the size.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(0);
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 0;
    // The size is checked before later bytes are read, so a character cut off at the end gives 0.
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 lie past
    // U+10FFFF.
    if (n == 0 || n > text.size() || (n == 2 && c < 0xC2) || (n == 4 && c > 0xF4))
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms and surrogates are no characters.
    if ((n == 3 && c == 0xE0 && b(1) < 0xA0) || (n == 3 && c == 0xED && b(1) >= 0xA0) ||
        (n == 4 && c == 0xF0 && b(1) < 0x90) || (n == 4 && c == 0xF4 && b(1) >= 0x90))
        return 0;
    return n;
}

// A colour code at text's front: its length and colour; 0 when there is
// none ("^^" is a caret, not a code).
std::size_t ColourCode(std::string_view text, std::uint32_t& rgb) {
    if (text.size() < 2 || text[0] != '^')
        return 0;
    if (text[1] >= '0' && text[1] <= '9') {
        rgb = kDigitColours[text[1] - '0'];
        return 2;
    }
    if (text[1] == 'x' && text.size() >= 5) {
        std::uint32_t value = 0;
        for (std::size_t i = 2; i < 5; ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0)
                return 0;
            // Times 17 doubles the hex digit, so F becomes 0xFF and 8 becomes 0x88: "^xF80" gives
            // 0xFF8800.
            value = value << 8 | static_cast<std::uint32_t>(digit * 17);
        }
        rgb = value;
        return 5;
    }
    return 0;
}

void Append(std::vector<NameSpan>& spans, std::string_view text, std::uint32_t rgb) {
    // Text in the colour of the last run joins it, so neighbouring runs always differ in colour.
    if (spans.empty() || spans.back().rgb != rgb)
        spans.push_back({std::string(), rgb});
    spans.back().text.append(text);
}
} // namespace

bool IsUtf8Text(std::string_view text) {
    bool bWide = false;
    while (!text.empty()) {
        const std::size_t n = Utf8Length(text);
        if (n == 0 || (n == 1 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F)))
            return false;
        bWide = bWide || n > 1;
        text.remove_prefix(n);
    }
    return bWide;
}

std::vector<NameSpan> ColouredName(std::string_view raw, bool bUtf8) {
    // Decided once for the whole raw name: a single invalid byte makes every character be read as
    // Quake's.
    const bool bAsUtf8 = bUtf8 && IsUtf8Text(raw);
    std::vector<NameSpan> spans;
    std::uint32_t current = kNoColour;
    while (!raw.empty()) {
        std::uint32_t rgb = 0;
        if (const std::size_t n = ColourCode(raw, rgb)) {
            // A code only changes the colour for later text, so "^1^2a" gives one run in the
            // second colour and no empty one.
            current = rgb;
            raw.remove_prefix(n);
            continue;
        }
        if (raw.size() >= 2 && raw[0] == '^' && raw[1] == '^') {
            Append(spans, "^", current);
            raw.remove_prefix(2);
            continue;
        }
        if (bAsUtf8) {
            // This length is not 0 here: the whole name was checked, and the codes removed so far
            // are ASCII, so the rest still begins at a character.
            const std::size_t n = Utf8Length(raw);
            Append(spans, raw.substr(0, n), current);
            raw.remove_prefix(n);
            continue;
        }
        const auto c = static_cast<unsigned char>(raw[0]);
        const char plain = PlainQuakeChar(c);
        // Gold is tested first because 0x90 to 0x9B are both gold and above 0x80. The current
        // colour is left alone, so plain characters after such a glyph return to the last code's
        // colour.
        const std::uint32_t drawn = IsGold(c) ? kQuakeGold : c >= 0x80 ? kQuakeRed : current;
        Append(spans, std::string_view(&plain, 1), drawn);
        raw.remove_prefix(1);
    }
    return spans;
}

std::string PlainName(std::string_view raw, bool bUtf8) {
    std::string plain;
    for (const NameSpan& span : ColouredName(raw, bUtf8))
        plain += span.text;
    return plain;
}

std::string ColourMarkup(std::string_view raw, bool bUtf8) {
    std::string markup;
    std::uint32_t current = kNoColour;
    for (const NameSpan& span : ColouredName(raw, bUtf8)) {
        if (span.rgb != current) {
            if (span.rgb == kNoColour) {
                markup += "^7";
            } else {
                const char* hex = "0123456789ABCDEF";
                markup += "^x";
                // Each shift takes the upper hex digit of one colour byte and the lower is lost:
                // 0xC04830 is written "^xC43", which reads back as 0xCC4433.
                for (const int shift : {20, 12, 4})
                    markup += hex[(span.rgb >> shift) & 0xF];
            }
            current = span.rgb;
        }
        for (const char c : span.text) {
            markup += c;
            // Doubled, so that a caret followed by a digit in the plain text is not read back as a
            // code.
            if (c == '^')
                markup += '^';
        }
    }
    return markup;
}
