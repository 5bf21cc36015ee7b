#pragma once

// Fetches every enabled source in its fixed order. Returns 1 when at least
// one source was fetched and no stop was requested, else 0.
int FetchSources();
