// Splits a command line into words the way a shell splits plain and quoted
// words, without any expansion and without a shell.
#pragma once

#include <string>
#include <vector>

// Blanks and tabs separate words. Single quotes keep everything up to the next
// single quote; double quotes keep everything up to the next double quote,
// where a backslash escapes only a double quote, a backslash, "$" and "`";
// outside quotes a backslash keeps the next character. "$", "`", "*", "~"
// and the like stay as they are. False for a quote left open.
bool SplitCommandWords(const char* line, std::vector<std::string>& words);
