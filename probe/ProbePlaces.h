// The places of a probe run: at most so many servers hold one at once. A
// server holds its place until it is done or, with every request sent,
// until one wait has passed since its last send; one that only waits on
// then leaves its place to the next.
#pragma once

#include "platform/os/Clock.h"

struct ProbePlace {
    bool bHolding = false;
    TimePoint freeAt{}; // from when on it need not hold, once it only waits
};

class CProbePlaces {
public:
    // At least one place.
    explicit CProbePlaces(int nPlaces);

    bool HasRoom() const { return m_nHolding < m_nPlaces; }
    int Holding() const { return m_nHolding; }

    void Hold(ProbePlace& place);
    // A send at sent that waits wait for its answer keeps the place that long.
    static void NoteSend(ProbePlace& place, TimePoint sent, TimePoint::duration wait);
    // Whether the place's time is up by now; whoever holds it must only wait.
    static bool Due(const ProbePlace& place, TimePoint now) {
        return place.bHolding && place.freeAt <= now;
    }
    // Gives the place up; once, however often it is called.
    void Leave(ProbePlace& place);
    // Every place free again, as after a stop.
    void Clear() { m_nHolding = 0; }

private:
    int m_nPlaces;
    int m_nHolding = 0;
};
