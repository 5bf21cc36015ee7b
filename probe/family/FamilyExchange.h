// What the families keep of one server's query exchange while the probe
// run waits on it: the challenge a text query carried, when each family's
// request went, and the parts of a reply that comes in several.
#pragma once

#include "platform/os/Clock.h"
#include "probe/InfoResponse.h"
#include "probe/QwQuery.h"
#include "servers/ServerInfo.h"

#include <array>
#include <cstddef>

constexpr std::size_t kFamilySlots = 4; // one per ProtocolFamily, Unknown included

struct FamilyExchange {
    char challenge[kChallengeSize] = {};
    std::array<WallTime, kFamilySlots> sent{}; // by family, for the round trip
    CQwGather qw;

    WallTime& SentAt(ProtocolFamily family) { return sent[static_cast<std::size_t>(family)]; }
};
