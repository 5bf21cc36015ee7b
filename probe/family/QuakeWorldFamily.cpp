/*
 * Asks for a status and gathers the parts of the answer in the exchange before anything reaches
 * the record. Request empties the gathering, Take only announces a first part, TakePart adds the
 * datagrams and PartsDue tells how long to wait for more. EndParts then writes the record.
 */
#include "probe/family/QuakeWorldFamily.h"

#include "probe/QwPing.h"
#include "probe/QwStatus.h"

#include <cstring>

static_assert(kQwStatusRequestSize <= kFamilyRequestMaxSize);
static_assert(kQwPingRequestSize <= kFamilyRequestMaxSize);

std::size_t CQuakeWorldFamily::Request(FamilyExchange& exchange, std::mt19937_64&,
                                       unsigned char* out, std::size_t size) const {
    // Parts left from an earlier query would otherwise mix with the new answer.
    exchange.qw.Reset();
    if (size < kQwStatusRequestSize)
        return 0;
    std::memcpy(out, kQwStatusRequest, kQwStatusRequestSize);
    return kQwStatusRequestSize;
}

bool CQuakeWorldFamily::Recognises(const std::uint8_t* data, std::size_t size) const {
    return LooksLikeQwStatus(data, size);
}

// Every datagram of the shape starts the gathering; whether it makes a
// reply is told only when the parts end.
FamilyTake CQuakeWorldFamily::Take(FamilyExchange&, const std::uint8_t*, std::size_t, TimePoint,
                                   std::chrono::milliseconds, CServerInfo&) const {
    // Nothing of the datagram is kept here, so the first one must go through TakePart as well.
    return FamilyTake::FirstPart;
}

PartTake CQuakeWorldFamily::TakePart(FamilyExchange& exchange, const std::uint8_t* data,
                                     std::size_t size, TimePoint received,
                                     std::chrono::milliseconds wait) const {
    CQwGather& qw = exchange.qw;
    // Before the first part there is no due time to hold it to; a part that comes exactly at the
    // due time still counts.
    if (qw.Started() && received > qw.Due())
        return PartTake::Ignored; // late: the quiet ended it
    const bool bTaken = qw.Take(data, size, received, wait);
    // Asked before bTaken, as a finished gathering ends the wait whether or not this part was
    // added.
    if (qw.Done())
        return PartTake::Complete;
    return bTaken ? PartTake::Taken : PartTake::Ignored;
}

TimePoint CQuakeWorldFamily::PartsDue(const FamilyExchange& exchange) const {
    return exchange.qw.Due();
}

bool CQuakeWorldFamily::EndParts(const FamilyExchange& exchange, CServerInfo& info) const {
    if (!exchange.qw.Apply(info))
        return false;
    info.m_family = ProtocolFamily::QuakeWorld;
    return true;
}

std::size_t CQuakeWorldFamily::PingRequest(unsigned char* out, std::size_t size) const {
    if (size < kQwPingRequestSize)
        return 0;
    std::memcpy(out, kQwPingRequest, kQwPingRequestSize);
    return kQwPingRequestSize;
}

bool CQuakeWorldFamily::IsPingReply(const std::uint8_t* data, std::size_t size) const {
    return IsQwPingReply(data, size);
}
