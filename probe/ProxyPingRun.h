// Asks each qwfwd proxy once for its ping table, within the query pace:
// "pingstatus" to every proxy as its pace allows, each reply taken only from
// the proxy's own address and port and only once, each proxy given up after
// the query's wait. IPv4 proxies only: their tables name IPv4 servers.
#pragma once

#include "platform/os/DatagramSocket.h"
#include "platform/os/Run.h"
#include "probe/ProxyRoute.h"
#include "probe/QueryPace.h"
#include "servers/ServerAddress.h"

#include <vector>

struct ProxyAsk {
    ServerAddress proxy;
    int nPlayerPingMs = 0; // the player's own ping to it, from the pass
};

class CProxyPingRun : public IRun {
public:
    CProxyPingRun(const std::vector<ProxyAsk>& proxies, int nWaitMs, CPacedClock& clock);

    std::vector<Wait> Fds() const override;
    TimePoint NextDue() const override;
    void Process(const Ready& ready, TimePoint now) override;
    bool Finished() const override;
    void Stop() override;

    // The tables of the proxies that answered, in the order they did.
    const std::vector<ProxyTable>& Tables() const { return m_tables; }
    int Sent() const { return m_nSent; }

private:
    enum class State { Waiting, Asked, Done };
    struct Proxy {
        ProxyAsk ask;
        State state = State::Waiting;
        TimePoint due{}; // when it may be asked, or when its wait ends
    };
    void Receive();
    void SendDue(TimePoint now);

    CPacedClock& m_clock;
    TimePoint::duration m_wait;
    std::vector<Proxy> m_proxies;
    std::vector<ProxyTable> m_tables;
    CDatagramSocket m_socket;
    int m_nSent = 0;
    bool m_bStarted = false;
    bool m_bStopped = false;
};
