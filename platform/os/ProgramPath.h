// Where the running program's file is.
#pragma once

#include <cstddef>

// Stores the absolute path of the running executable, or "varn" when the
// system does not tell it.
void GetProgramPath(char* dst, std::size_t size);

template <std::size_t N> void GetProgramPath(char (&dst)[N]) {
    GetProgramPath(dst, N);
}
