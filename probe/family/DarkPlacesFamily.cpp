/*
 * Asks for a server's status under a random challenge and turns the matching answer into its
 * record, Request leaving the challenge in the exchange that Take later checks the answer against.
 */
#include "probe/family/DarkPlacesFamily.h"

#include "probe/StatusResponse.h"

static_assert(kStatusRequestMaxSize <= kFamilyRequestMaxSize);

std::size_t CDarkPlacesFamily::Request(FamilyExchange& exchange, std::mt19937_64& random,
                                       unsigned char* out, std::size_t size) const {
    // A new challenge for every request, so that an answer to an earlier
    // one, or one made up, does not count.
    std::uint8_t bytes[kChallengeRandomBytes];
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        // One draw gives 64 bits, enough for eight bytes taken lowest first: bytes 0 to 7 shift by
        // 0 to 56, and a byte 8 would start a new draw.
        if (i % 8 == 0)
            bits = random();
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * (i % 8)));
    }
    MakeChallenge(bytes, sizeof bytes, exchange.challenge);
    return BuildStatusRequest(exchange.challenge, out, size);
}

bool CDarkPlacesFamily::Recognises(const std::uint8_t* data, std::size_t size) const {
    return LooksLikeStatusResponse(data, static_cast<int>(size));
}

FamilyTake CDarkPlacesFamily::Take(FamilyExchange& exchange, const std::uint8_t* data,
                                   std::size_t size, TimePoint, std::chrono::milliseconds,
                                   CServerInfo& info) const {
    StatusReply reply;
    // A refusal returns before the record is touched.
    if (!ParseStatusResponse(data, static_cast<int>(size), exchange.challenge, &reply))
        return FamilyTake::Refused;
    ApplyStatusToRecord(reply, info);
    info.m_family = ProtocolFamily::DarkPlacesText;
    return FamilyTake::Answered;
}
