/*
 * Counts held places; Hold does not check the limit, so callers ask HasRoom first.
 */
#include "probe/ProbePlaces.h"

#include <algorithm>

CProbePlaces::CProbePlaces(int nPlaces) : m_nPlaces(std::max(1, nPlaces)) {}

void CProbePlaces::Hold(ProbePlace& place) {
    if (place.bHolding)
        return;
    place.bHolding = true;
    ++m_nHolding;
}

void CProbePlaces::NoteSend(ProbePlace& place, TimePoint sent, TimePoint::duration wait) {
    // A send at 0 waiting 900 ms, then one at 100 waiting 500, keeps 900, not 600.
    place.freeAt = std::max(place.freeAt, sent + wait);
}

void CProbePlaces::Leave(ProbePlace& place) {
    if (!place.bHolding)
        return;
    place.bHolding = false;
    --m_nHolding;
}
