#pragma once

constexpr int kFetchBufferSize = 65536;
// A fetch gives up when one wait brings nothing for this long.
constexpr int kFetchIdleLimitMs = 30000;

// One TCP exchange: connect to host:port, send the request once and collect
// the reply into the caller's 65,536-byte buffer, with a zero byte after every
// piece. Returns 1 when the exchange ran to its end without a stop, else 0.
// A wait that brings nothing for nIdleLimitMs ends it as failed, with
// "host: no data for 30 s" in the status line.
int FetchText(char* pszBuffer, const char* pszHost, int nPort, const char* pRequest, int nLength,
              const char* pszLabel, int nIdleLimitMs = kFetchIdleLimitMs);

// "host: no data for 30 s" (or "... for 250 ms" under a second) into text.
void FormatIdleStatus(char* text, int size, const char* pszHost, int nIdleLimitMs);
