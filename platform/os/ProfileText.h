// The line grammar of the profile file, shared by its reader and its editor.
#pragma once

#include <string>

namespace profiletext {

// Blanks and a stray carriage return removed from both ends.
std::string Trim(const std::string& s);
// Section and key names compare without regard to case.
bool SameName(const std::string& a, const char* b);
// The section name of a "[Name]" line, or false for any other line.
bool SectionOf(const std::string& line, std::string& name);
// The key and value of a "key=value" line, or false for any other line. The
// value loses its surrounding blanks and then one pair of enclosing double
// quotes.
bool KeyOf(const std::string& line, std::string& key, std::string& value);
// The text to write after "key=" so that KeyOf reads back exactly value:
// value itself, or value in one more pair of double quotes when reading it
// bare would lose its blanks at either end or its enclosing quotes.
std::string Protect(const std::string& value);

} // namespace profiletext
