// The end of a program whose memory ran out: one line on standard error and
// the exit status kOutOfMemoryStatus, instead of std::bad_alloc's abort.
#pragma once

constexpr int kOutOfMemoryStatus = 3;

// Makes every failed allocation through new end the program at once, with
// "program: out of memory ..." on standard error. program must outlive the
// run (a literal).
void EndOnOutOfMemory(const char* program);

// Writes that line and ends the program; for a top-level catch of
// std::bad_alloc.
[[noreturn]] void EndOutOfMemory();
