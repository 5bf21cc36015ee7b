// The DarkPlaces text family: "getstatus" with a challenge of the run's
// own, answered by the rules and one line per player; only an answer that
// hands the challenge back counts.
#pragma once

#include "probe/StatusResponse.h"
#include "probe/family/ProbeFamily.h"

class CDarkPlacesFamily final : public IProbeFamily {
public:
    static constexpr std::size_t kLongestAnswer = kStatusResponseMaxSize;

    ProtocolFamily Family() const override { return ProtocolFamily::DarkPlacesText; }
    std::size_t Request(FamilyExchange& exchange, std::mt19937_64& random, unsigned char* out,
                        std::size_t size) const override;
    bool Recognises(const std::uint8_t* data, std::size_t size) const override;
    FamilyTake Take(FamilyExchange& exchange, const std::uint8_t* data, std::size_t size,
                    TimePoint received, std::chrono::milliseconds wait,
                    CServerInfo& info) const override;
};
