// The finger and HTTP(S) list sources, each made as a run that begins at
// once; its driver takes it to its end.
#pragma once

#include "sources/SourceRun.h"

#include <memory>

// A finger query ("user@host", or "user@host:port"; port 79 by default): the
// user part and CR LF, and the whole reply. The host is all behind the first
// "@"; the address labels the source. A malformed address gives a run that
// has ended, unfetched, without a word.
std::unique_ptr<CSourceRun> MakeFingerSource(const char* address,
                                             const SourceOptions& options = {});

// An HTTP GET ("http://host[:port]/path", port 80 by default): the one line
// "GET path" and whatever comes back, head and all. An "https://" URL is
// fetched as CHttpsSource (sources/HttpsSource.h) instead. A URL of neither
// form gives a run that has ended, unfetched, without a word.
std::unique_ptr<CSourceRun> MakeHttpSource(const char* url, const SourceOptions& options = {});
