// What is kept of the players a server tells: the first kMaxKeptPlayers of
// them, the first kNameBytes of a name; names compare on their plain form
// without regard to case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kMaxKeptPlayers = 64;
constexpr std::size_t kNameBytes = 32;

// The name as it is matched: its first kNameBytes bytes in their plain
// form, in lower case.
std::string FoldedName(std::string_view name);
