#pragma once

// One TCP exchange: connect to host:port, send the request once and collect
// the reply into the caller's 65,536-byte buffer, with a zero byte after every
// piece. Returns 1 when the exchange ran to its end without a stop, else 0.
int FetchText(char* pszBuffer, const char* pszHost, int nPort, const char* pRequest, int nLength,
              const char* pszLabel);

constexpr int kFetchBufferSize = 65536;
