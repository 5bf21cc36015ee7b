// The replies of the farm's servers, one family's queries each: what a
// request of that family is, and the datagram that answers it.
#pragma once

#include "bench/ServerFarm.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The reply to the request, or nothing when the server's family does not
// answer it (or, for a player request, has no such player).
std::vector<std::uint8_t> FarmReply(const ServerFarm::Server& server, const std::uint8_t* data,
                                    std::size_t n);

// The text form of the server's address and port as its NetQuake reply
// tells it.
std::string FarmServerText(const ServerFarm::Server& server);

} // namespace bench
