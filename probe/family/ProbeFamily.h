// One protocol family as the probe run sees it: the request it sends, the
// shape of its answer and how the answer goes into a record. The run keeps
// the waits, the pace and the sockets; a family keeps to its bytes.
#pragma once

#include "platform/os/Clock.h"
#include "platform/os/Run.h"
#include "probe/family/FamilyExchange.h"
#include "servers/ServerInfo.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>

// Room for the request of any family.
constexpr std::size_t kFamilyRequestMaxSize = 64;

// What an answer did to the exchange.
enum class FamilyTake {
    Refused,   // not an answer to what was sent: the wait it came in is spent
    Answered,  // read into the record, which now has this family
    FirstPart, // the first of several parts; the rest may follow
};

// What a further part did.
enum class PartTake {
    Ignored,  // late, a copy, or no part
    Taken,    // more may follow until PartsDue
    Complete, // a bound was reached: the reply is to be read now
};

class IProbeFamily {
public:
    virtual ~IProbeFamily() = default;

    virtual ProtocolFamily Family() const = 0;

    // This family's request for the exchange into out; its size. A request
    // that carries a challenge draws a new one from random.
    virtual std::size_t Request(FamilyExchange& exchange, std::mt19937_64& random,
                                unsigned char* out, std::size_t size) const = 0;

    // Whether the datagram has the shape of this family's answer. The table
    // asks its families in an order that puts the loosest shape last.
    virtual bool Recognises(const std::uint8_t* data, std::size_t size) const = 0;

    // An answer of this family's shape, received at the run's time within
    // the query's one wait.
    virtual FamilyTake Take(FamilyExchange& exchange, const std::uint8_t* data, std::size_t size,
                            TimePoint received, std::chrono::milliseconds wait,
                            CServerInfo& info) const = 0;

    // The parts after a FirstPart; the family's own bounds say when they end.
    virtual PartTake TakePart(FamilyExchange&, const std::uint8_t*, std::size_t, TimePoint,
                              std::chrono::milliseconds) const {
        return PartTake::Ignored;
    }
    // When the parts end unless another comes.
    virtual TimePoint PartsDue(const FamilyExchange&) const { return kNeverDue; }
    // Reads the parts into the record; false when they make no valid reply.
    virtual bool EndParts(const FamilyExchange&, CServerInfo&) const { return false; }
    // Whether a datagram cut at the run's buffer is still this family's
    // answer, cut where its own bound would cut it.
    virtual bool TakesCutDatagrams() const { return false; }

    // Whether an answer is followed by the player walk; the request then
    // counts in the walk's pace too.
    virtual bool WalksPlayers() const { return false; }
    // Whether the server is pinged over its own port where no echo socket
    // opens: the ping's request into out and its size, and whether a
    // datagram answers it.
    virtual bool PingsOverUdp() const { return false; }
    virtual std::size_t PingRequest(unsigned char*, std::size_t) const { return 0; }
    virtual bool IsPingReply(const std::uint8_t*, std::size_t) const { return false; }
};
