/*
 * Copies out a fixed request and reads a single reply straight into the server's record, so
 * neither step uses the exchange or the random source.
 */
#include "probe/family/NetQuakeFamily.h"

#include "probe/ServerReply.h"

#include <cstring>

namespace {
static_assert(kServerInfoRequestSize <= kFamilyRequestMaxSize);
} // namespace

std::size_t CNetQuakeFamily::Request(FamilyExchange&, std::mt19937_64&, unsigned char* out,
                                     std::size_t size) const {
    if (size < kServerInfoRequestSize)
        return 0;
    std::memcpy(out, kServerInfoRequest, kServerInfoRequestSize);
    return kServerInfoRequestSize;
}

bool CNetQuakeFamily::Recognises(const std::uint8_t*, std::size_t size) const {
    // Size is the only test, so even an empty datagram passes here and Take's parser decides.
    return size <= kLongestAnswer;
}

FamilyTake CNetQuakeFamily::Take(FamilyExchange&, const std::uint8_t* data, std::size_t size,
                                 TimePoint, std::chrono::milliseconds, CServerInfo& info) const {
    NetQuakeReply reply;
    // The bound comes first, so the parser is not given more than 255 bytes.
    if (size > kLongestAnswer || !ParseServerReply(data, static_cast<int>(size), &reply))
        return FamilyTake::Refused;
    ApplyServerReply(reply, info);
    info.m_family = ProtocolFamily::NetQuake;
    return FamilyTake::Answered;
}
