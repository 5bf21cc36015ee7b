/*
 * Hands out one shared steady clock, constructed on the first call.
 */
#include "platform/os/Clock.h"

IClock& RealClock() {
    static CSteadyClock clock;
    return clock;
}
