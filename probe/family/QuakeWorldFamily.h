// QuakeWorld: "status 183", answered in one or more parts that are gathered
// until a short quiet or the text's bound; a server of this family is
// pinged with "k" where no echo socket opens.
#pragma once

#include "probe/QwStatus.h"
#include "probe/family/ProbeFamily.h"

class CQuakeWorldFamily final : public IProbeFamily {
public:
    // A part as long as the whole reply may be, after its header.
    static constexpr std::size_t kLongestAnswer = CQwStatusText::kMaxBytes + 6;

    ProtocolFamily Family() const override { return ProtocolFamily::QuakeWorld; }
    std::size_t Request(FamilyExchange& exchange, std::mt19937_64& random, unsigned char* out,
                        std::size_t size) const override;
    bool Recognises(const std::uint8_t* data, std::size_t size) const override;
    FamilyTake Take(FamilyExchange& exchange, const std::uint8_t* data, std::size_t size,
                    TimePoint received, std::chrono::milliseconds wait,
                    CServerInfo& info) const override;
    PartTake TakePart(FamilyExchange& exchange, const std::uint8_t* data, std::size_t size,
                      TimePoint received, std::chrono::milliseconds wait) const override;
    TimePoint PartsDue(const FamilyExchange& exchange) const override;
    bool EndParts(const FamilyExchange& exchange, CServerInfo& info) const override;
    bool TakesCutDatagrams() const override { return true; }
    bool PingsOverUdp() const override { return true; }
    std::size_t PingRequest(unsigned char* out, std::size_t size) const override;
    bool IsPingReply(const std::uint8_t* data, std::size_t size) const override;
};
