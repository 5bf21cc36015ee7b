// The text a list source gives for the address scan.
#pragma once

#include <cstddef>
#include <string>

// Reading stops once the text holds this many bytes, as it always has: a
// list page is far smaller, and the scan's own copy holds 65,535.
constexpr std::size_t kListTextLimit = 65280;

// Appends data[0..size) to text up to the limit, with every NUL turned into
// a line feed (a NUL would hide the rest from the line reader). Returns the
// bytes appended.
std::size_t AppendListText(std::string& text, const char* data, std::size_t size,
                           std::size_t limit = kListTextLimit);
