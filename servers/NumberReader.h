// The one reader of decimal numbers in what servers send: the counts and
// protocol of an info or status reply, the frags, pings and colours of a
// status reply's player lines.
//
// A number is an optional sign ('+' or '-') and one digit or more, nothing
// else: no blank, no base prefix, no fraction. All its digits are read, and
// a value outside low..high is clamped to the nearer end, so neither a
// server's "-4" players nor twenty nines overflow anything.
#pragma once

#include <string_view>

// Reads the number at the front of text into out and removes it from text.
// False, with text and out untouched, when text does not begin with one.
bool ReadDecimal(std::string_view& text, int low, int high, int& out);

// Reads text that is one number and nothing more.
bool ParseDecimal(std::string_view text, int low, int high, int& out);

// The value of one hexadecimal digit, either case; -1 for any other byte.
int HexDigit(char c);
