// A list source served over HTTPS: an HTTP/1.1 GET through TLS, redirects
// followed, and the reply's body (chunked or not) into the caller's
// 65,536-byte buffer for the address scan.
#pragma once

#include "sources/FetchText.h"

struct HttpsFetchOptions {
    // Certificates (PEM) trusted besides the system's own; the program
    // passes none, tests pass the CA they make.
    const char* pszExtraCaFile = nullptr;
    int nIdleLimitMs = kFetchIdleLimitMs;
};

// At most this many redirects are followed, each to https:// only.
constexpr int kMaxRedirects = 3;

// Fetches "https://host[:port][/path]" (port 443 by default). The body goes to
// the buffer from its first byte, with a zero byte after every piece, and
// reading stops once it holds 65,280 bytes, as a plain fetch does. Returns
// 1 for a fetched body (status 2xx), 0 for any failure or a stop; a failure
// leaves its reason in the status line ("host: certificate not trusted
// (...)", "host: HTTP 404", "host: no data for 30 s", ...).
int FetchHttps(char* buffer, const char* url, const HttpsFetchOptions& options = {});
