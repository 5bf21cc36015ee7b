// How a line, a view or a command names a record without holding it.
#pragma once

#include <cstdint>

// Given by the store when it adds a record and never given again in a run;
// 0 is no record.
using ServerId = std::uint64_t;
constexpr ServerId kNoServer = 0;
