// One request and its reply over TCP, through TLS when asked: the name
// looked up, the connection made, the request sent and the reply read, in
// steps that never wait. Whoever drives it waits on Fds() and calls Step.
#pragma once

#include "platform/os/Resolver.h"
#include "platform/os/Run.h"
#include "platform/os/StreamSocket.h"
#include "platform/os/TlsStream.h"

#include <functional>
#include <string>
#include <vector>

class CStreamExchange {
public:
    enum class Phase { Idle, Lookup, Connect, Handshake, Send, Receive, Closed, Failed };
    enum class Fault {
        None,
        NoAddress, // the name did not resolve (or the guard refused it)
        NoSocket,  // this machine gave no socket; Errno() says why
        Connect,   // the connection failed; Errno() says why
        Untrusted, // the certificate did not pass; Reason() says why
        Tls,       // the session broke; Reason() says why
    };
    // Takes received bytes; false once it wants no more.
    using Take = std::function<bool(const char*, int)>;

    CStreamExchange() = default;
    CStreamExchange(const CStreamExchange&) = delete;
    CStreamExchange& operator=(const CStreamExchange&) = delete;

    // Opens the socket and begins the lookup of host; the request goes out
    // once connected (after the handshake when tls is given). No socket,
    // a dotted address and a name that never resolves are settled here.
    void Start(const char* pszHost, unsigned nPort, std::string request,
               const CTlsStream::Options* tls);
    std::vector<Wait> Fds() const;
    // Work that no descriptor announces: a lookup in progress, or bytes the
    // TLS session holds already.
    bool HoldsBytes() const { return m_phase == Phase::Receive && m_bTls && m_tls.Pending(); }
    // Goes as far as it can without waiting and hands what arrives to take,
    // at most nBudget bytes, so that a peer whose data never ends still
    // lets the caller return. True when anything moved.
    bool Step(const Ready& ready, int nBudget, const Take& take);
    void Close();

    Phase GetPhase() const { return m_phase; }
    bool Connected() const { return m_phase >= Phase::Send && m_phase != Phase::Failed; }
    Fault GetFault() const { return m_fault; }
    int Errno() const { return m_nErrno; }
    const char* Reason() const;

private:
    void Enter(Phase phase);
    bool Fail(Fault fault, int nErrno = 0);
    bool StepLookup();
    bool StepConnect(bool bGo);
    bool StepHandshake(bool bGo);
    bool StepSend(bool bGo);
    bool StepReceive(bool bGo, int nBudget, const Take& take);
    // Whether the socket became ready the way the phase waits for.
    bool ReadyFor(const Ready& ready) const;

    Phase m_phase = Phase::Idle;
    Fault m_fault = Fault::None;
    int m_nErrno = 0;
    unsigned m_nPort = 0;
    bool m_bTls = false;
    bool m_bWantWrite = false; // the TLS session waits to write
    bool m_bFresh = false;     // the phase was just entered: try it once unasked
    std::string m_host;
    std::string m_request;
    std::size_t m_nSent = 0;
    CTlsStream::Options m_tlsOptions;
    CHostLookup m_lookup;
    CStreamSocket m_socket;
    CTlsStream m_tls;
};
