// Server texts as varn-query prints them: plain ASCII, quoted for JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Raw server bytes as a quoted JSON string of at most limit bytes, each by
// Quake's one table (servers/QuakeText.h): never a control byte.
std::string JsonString(const char* text, std::size_t limit);
// The same bytes as plain text.
std::string PlainText(const char* text, std::size_t limit);
// A name's two forms as JSON fields: "key" its plain form (colour codes
// left out, a server's UTF-8 name kept) and "keyColoured" its colours in
// DarkPlaces' codes (servers/QuakeName.h), at most limit bytes read.
std::string JsonNameFields(const char* key, std::string_view raw, std::size_t limit, bool bUtf8);
