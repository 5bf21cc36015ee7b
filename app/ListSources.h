// Which list sources an update run would read.
#pragma once

// True when at least one source switch of the "Server Source" page is on,
// or a master of the "Masters" page is on with its host set.
struct Settings;

bool AnySourceEnabled(const Settings& s);
