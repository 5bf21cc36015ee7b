// A send rate as a bucket of tokens: refilled at the rate up to its size,
// one token a datagram, and datagrams that must go together taken on credit
// that the next sends wait off.
#pragma once

#include "platform/os/Clock.h"

class CTokenBucket {
public:
    // Full to begin with.
    void Init(double perSecond, double size);
    void Start(TimePoint now) { m_lastRefill = now; }
    void Refill(TimePoint now);
    // One token, or false when none is whole.
    bool Take();
    void Owe(double nTokens) { m_tokens -= nTokens; }
    // When the next token is whole: now when one is.
    TimePoint NextToken(TimePoint now) const;

private:
    double m_perSecond = 1.0;
    double m_size = 1.0;
    double m_tokens = 1.0;
    TimePoint m_lastRefill;
};
