// The parts of an "http://" or "https://" URL and of a finger host, as the
// list sources read them. Pure text work, so it can be fuzzed.
#pragma once

#include <cstddef>
#include <string>

// The longest host a URL may name, as a resolver takes it.
constexpr std::size_t kMaxUrlHost = 255;
// A request line holds the path in 256 bytes with "GET " and a line feed.
constexpr std::size_t kMaxUrlPath = 250;

struct UrlParts {
    bool bHttps = false;
    std::string host;
    unsigned nPort = 0; // the URL's own, or 80 / 443
    std::string path = "/";
};

// Splits "http[s]://host[:port][/path]" (the scheme in any case). A missing
// path means "/", an empty port the scheme's own. False for another scheme,
// an empty host, a port that is not 1 to 65535, a host longer than
// kMaxUrlHost or a path longer than kMaxUrlPath.
bool ParseUrl(const char* pszUrl, UrlParts& parts);

// Cuts a trailing ":port" off the host text and gives the port, or nDefault
// when there is none. False when the host is empty or what follows the last
// colon is not a port of 1 to 65535; host is left alone then.
bool SplitHostPort(std::string& host, unsigned nDefault, unsigned* pPort);
