// The finger and HTTP list sources.
#pragma once

// One finger query ("user@host", or "user@host:port"; port 79 by default)
// into the 65,536-byte buffer. The host is all behind the first "@".
// Returns 1 for a fetched text, 0 for a failed fetch or a malformed address.
int FetchFinger(char* buffer, const char* address);

// One HTTP GET ("http://host[:port]/path", port 80 by default) into the
// 65,536-byte buffer: the one line "GET path" and whatever comes back, head
// and all. An "https://" URL goes to FetchHttps (sources/HttpsSource.h)
// instead. Returns 1 for a fetched text, 0 for a failed fetch or a URL that
// is not of that form.
int FetchHttp(char* buffer, const char* url);
