// The probe run's send rate: a token bucket at so many packets a second,
// holding a driver turn's worth of them so that a busy window does not
// lose them, and never more than a second's.
#pragma once

#include "platform/os/Clock.h"
#include "probe/TokenBucket.h"

class CSendRate {
public:
    // At least one packet a second.
    explicit CSendRate(double perSecond);

    // The NetQuake walk's player requests have a rate of their own, so that
    // a pass full of walks never holds back the queries and echoes: half the
    // run's (a tenth left 1,000 servers' walks the longest part of the pass),
    // and at least one server's walk at its full pace.
    static double WalkRate(int nSendRate);

    // What the bucket holds when full.
    double Hold() const { return m_hold; }

    void Start(TimePoint now) { m_bucket.Start(now); }
    void Refill(TimePoint now) { m_bucket.Refill(now); }
    // One packet may go now; false when the rate holds it back.
    bool Take() { return m_bucket.Take(); }
    // Packets that went with the one taken, on credit the next sends wait off.
    void Owe(double nPackets) { m_bucket.Owe(nPackets); }
    // When the next packet may go: now when one may.
    TimePoint NextToken(TimePoint now) const { return m_bucket.NextToken(now); }

private:
    double m_hold;
    CTokenBucket m_bucket;
};
