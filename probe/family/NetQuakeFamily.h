// NetQuake: the 12-byte server-information request; its reply tells the
// host, the map and the count of players, who are then walked for one
// request at a time.
#pragma once

#include "probe/family/ProbeFamily.h"

class CNetQuakeFamily final : public IProbeFamily {
public:
    // The reply fits the 255 bytes its readers have always had.
    static constexpr std::size_t kLongestAnswer = 255;

    ProtocolFamily Family() const override { return ProtocolFamily::NetQuake; }
    std::size_t Request(FamilyExchange& exchange, std::mt19937_64& random, unsigned char* out,
                        std::size_t size) const override;
    // The reply has no mark of its own: whatever no other family claims and
    // fits the reader's bound.
    bool Recognises(const std::uint8_t* data, std::size_t size) const override;
    FamilyTake Take(FamilyExchange& exchange, const std::uint8_t* data, std::size_t size,
                    TimePoint received, std::chrono::milliseconds wait,
                    CServerInfo& info) const override;
    bool WalksPlayers() const override { return true; }
};
