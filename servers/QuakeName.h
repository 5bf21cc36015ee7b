// A name as the game draws it: DarkPlaces' colour codes (^0 to ^9, ^xRGB,
// ^^ for a caret), Quake's red copies (128-255) and its gold digits and
// brackets. The plain form is what names are matched, sorted and printed
// by; the spans carry the colours for the places that draw them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether text is valid UTF-8 holding at least one character past ASCII: a
// server name sent so is shown so, not as Quake's characters.
bool IsUtf8Text(std::string_view text);

// The name without its colour codes, each Quake character in its plain
// form (servers/QuakeText.h); with bUtf8 and text that IsUtf8Text, its
// UTF-8 characters kept as they are.
std::string PlainName(std::string_view raw, bool bUtf8 = false);

// A run of the plain name in one colour; rgb is 0xRRGGBB, or kNoColour for
// the place's own text colour.
constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
struct NameSpan {
    std::string text;
    std::uint32_t rgb = kNoColour;
};
std::vector<NameSpan> ColouredName(std::string_view raw, bool bUtf8 = false);

// The coloured form in DarkPlaces' own codes over the plain text: "^xRGB"
// before each run of a colour, "^7" back to the default, "^^" for a caret.
// Equal to the plain name for a name without colours or carets.
std::string ColourMarkup(std::string_view raw, bool bUtf8 = false);
