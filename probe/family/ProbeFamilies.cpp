/*
 * Holds one object per protocol family and three tables of pointers to them: by sending order, by
 * recognising order and by family number, the last filled from the first.
 */
#include "probe/family/ProbeFamilies.h"

CProbeFamilies::CProbeFamilies()
    : m_sendOrder{&m_darkPlaces, &m_netQuake, &m_quakeWorld},
      // The NetQuake reply has no mark of its own: it is whatever is left.
      m_recogniseOrder{&m_quakeWorld, &m_darkPlaces, &m_netQuake}, m_byFamily{} {
    for (const IProbeFamily* family : m_sendOrder)
        m_byFamily[static_cast<std::size_t>(family->Family())] = family;
}

std::span<const IProbeFamily* const> CProbeFamilies::ToAsk(ProtocolFamily family) const {
    const std::size_t slot = static_cast<std::size_t>(family);
    // A slot without a family stays null, and such a record is asked in the way of every family.
    if (slot >= m_byFamily.size() || !m_byFamily[slot])
        return m_sendOrder;
    return {&m_byFamily[slot], 1};
}

const IProbeFamily* CProbeFamilies::Of(ProtocolFamily family) const {
    const std::size_t slot = static_cast<std::size_t>(family);
    return slot < m_byFamily.size() ? m_byFamily[slot] : nullptr;
}

const IProbeFamily* CProbeFamilies::Recognise(const std::uint8_t* data, std::size_t size) const {
    // The first match wins, so the order decides for a datagram that fits several shapes.
    for (const IProbeFamily* family : m_recogniseOrder)
        if (family->Recognises(data, size))
            return family;
    return nullptr;
}
