// The finger and HTTP list sources: each enabled source is fetched in turn
// and its text scanned for server addresses at once.
#pragma once

// Fetches every enabled source in its fixed order. Returns 1 when at least
// one source was fetched and no stop was requested, else 0.
int FetchSources();

// One finger query ("user@host", port 79) into the 65,536-byte buffer.
// Returns 1 for a fetched text, 0 for a failed fetch or a malformed address.
int FetchFinger(char* buffer, const char* address);

// One HTTP GET ("http://host/path", always port 80) into the 65,536-byte
// buffer. Returns 1 for a fetched text, 0 for a failed fetch or a URL that is
// not of that form.
int FetchHttp(char* buffer, const char* url);
