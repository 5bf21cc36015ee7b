// The probe run's table of protocol families: whom to ask for a record of
// a family (its own alone, or every family as one exchange while it is not
// known), and whose answer a datagram is.
#pragma once

#include "probe/family/DarkPlacesFamily.h"
#include "probe/family/NetQuakeFamily.h"
#include "probe/family/ProbeFamily.h"
#include "probe/family/QuakeWorldFamily.h"

#include <algorithm>
#include <array>
#include <span>

class CProbeFamilies {
public:
    // What a datagram may hold and still be read whole by its family.
    static constexpr std::size_t kLongestAnswer =
        std::max({CNetQuakeFamily::kLongestAnswer, CDarkPlacesFamily::kLongestAnswer,
                  CQuakeWorldFamily::kLongestAnswer});

    CProbeFamilies();
    CProbeFamilies(const CProbeFamilies&) = delete;
    CProbeFamilies& operator=(const CProbeFamilies&) = delete;

    // The families to ask, in the order their requests go: getstatus first
    // (all that getinfo tells, and the players), for a DarkPlaces server
    // answers one query a second from an address and ignores the 12-byte
    // request on its own protocol; the 12-byte request right after, for the
    // servers that know nothing else; status 183 last, which only
    // QuakeWorld servers (and FTE, which answers all three) read.
    std::span<const IProbeFamily* const> ToAsk(ProtocolFamily family) const;
    // The family of a known record; null for Unknown.
    const IProbeFamily* Of(ProtocolFamily family) const;
    // The family whose answer the datagram looks like, or null.
    const IProbeFamily* Recognise(const std::uint8_t* data, std::size_t size) const;

private:
    CNetQuakeFamily m_netQuake;
    CDarkPlacesFamily m_darkPlaces;
    CQuakeWorldFamily m_quakeWorld;
    std::array<const IProbeFamily*, 3> m_sendOrder;
    std::array<const IProbeFamily*, 3> m_recogniseOrder;
    std::array<const IProbeFamily*, kFamilySlots> m_byFamily;
};
