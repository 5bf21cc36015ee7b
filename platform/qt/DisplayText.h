#pragma once

#include <QString>
#include <cstddef>

// Shows program bytes one character per byte by Quake's one table
// (servers/QuakeText.h): printable ASCII as itself, the coloured copies as
// their plain letters, the glyphs as what they show, so fixed columns stay
// aligned.
QString ToDisplayText(const char* bytes, std::size_t length);
QString ToDisplayText(const char* text);
