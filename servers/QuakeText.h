// Quake's own character set: 128 to 255 are the coloured copies of 0 to 127,
// and some of the low codes are glyphs (gold digits, brackets, dots). Names
// are matched and sorted on their plain form.
#pragma once

#include <string>
#include <string_view>

// The readable ASCII character that the Quake character shows; a blank for
// a glyph without one, never a control character. The one table for every
// place that shows, matches, sorts or prints a server's text.
char PlainQuakeChar(unsigned char c);

// Every character of text in its plain form.
std::string PlainQuakeText(std::string_view text);
