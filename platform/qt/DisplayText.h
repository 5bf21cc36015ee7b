#pragma once

#include <QString>
#include <cstddef>

// Shows program bytes one character per byte: printable ASCII as itself,
// Quake's coloured characters (128-255) as their 7-bit counterparts, every
// other control byte as a blank, so fixed columns stay aligned.
QString ToDisplayText(const char* bytes, std::size_t length);
QString ToDisplayText(const char* text);
