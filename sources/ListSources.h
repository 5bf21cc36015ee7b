// The finger and HTTP list sources.
#pragma once

// One finger query ("user@host", port 79) into the 65,536-byte buffer.
// Returns 1 for a fetched text, 0 for a failed fetch or a malformed address.
int FetchFinger(char* buffer, const char* address);

// One HTTP GET ("http://host/path", always port 80) into the 65,536-byte
// buffer. Returns 1 for a fetched text, 0 for a failed fetch or a URL that is
// not of that form.
int FetchHttp(char* buffer, const char* url);
