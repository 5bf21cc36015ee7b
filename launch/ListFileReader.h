// The tokens of a server list file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>

// Reads the file to its end (or to a read error) as tokens separated by
// white space (blanks, tabs, line ends with or without a carriage return,
// form feeds, vertical tabs, NUL bytes). Each token of at most size-1
// characters is stored terminated in buffer and handed to onToken; a longer
// token is skipped whole, never cut, and nothing is stored past buffer.
// Reading ends early when onToken returns false. Returns the number of
// tokens skipped for their length.
int ReadListTokens(std::FILE* file, char* buffer, std::size_t size,
                   const std::function<bool(const char*)>& onToken);
