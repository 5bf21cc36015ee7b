// The parts of an "http://" or "https://" URL and of a finger host, as the
// list sources read them. Pure text work, so it can be fuzzed.
#pragma once

#include <cstddef>

constexpr int kUrlHostSize = 256;
// A request line holds the path in 256 bytes with "GET " and a line feed.
constexpr int kUrlPathSize = 251;

struct UrlParts {
    bool bHttps = false;
    char szHost[kUrlHostSize] = "";
    unsigned nPort = 0; // the URL's own, or 80 / 443
    char szPath[kUrlPathSize] = "/";
};

// Splits "http[s]://host[:port][/path]" (the scheme in any case). A missing
// path means "/", an empty port the scheme's own. False for another scheme,
// an empty host, a port that is not 1 to 65535, or a part that does not fit.
bool ParseUrl(const char* pszUrl, UrlParts& parts);

// Cuts a trailing ":port" off the host text in place and gives the port, or
// nDefault when there is none. False when the host is empty or what follows
// the last colon is not a port of 1 to 65535.
bool SplitHostPort(char* pszHost, unsigned nDefault, unsigned* pPort);
