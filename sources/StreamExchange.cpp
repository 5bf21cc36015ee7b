/*
 * Carries one request and its reply through phases that never block: lookup, connect, a handshake
 * when TLS is used, send and receive. Start opens the socket and begins the lookup; the caller
 * then waits on what Fds names and calls Step, which runs the current phase and goes on for as
 * long as the phase changes. The step helpers choose the next phase and report whether anything
 * moved. Closed and Failed are final until the next Start.
 */
#include "sources/StreamExchange.h"

#include <cerrno>
#include <cstring>

namespace {
// What one receive call takes at most.
constexpr int kPieceSize = 4096;
} // namespace

void CStreamExchange::Start(const char* pszHost, unsigned nPort, std::string request,
                            const CTlsStream::Options* tls) {
    Close();
    m_fault = Fault::None;
    m_nErrno = 0;
    m_host = pszHost ? pszHost : "";
    m_nPort = nPort;
    m_request = std::move(request);
    m_nSent = 0;
    m_bTls = tls != nullptr;
    if (tls)
        m_tlsOptions = *tls;
    m_bWantWrite = false;
    // The socket first: without one nothing else is worth starting.
    if (!m_socket.Open()) {
        // errno is read here as an argument, before the closing calls inside Fail can change it.
        Fail(Fault::NoSocket, errno);
        return;
    }
    Enter(Phase::Lookup);
    // An answer that is there at once, good or bad, is handled now, so Start may return with the
    // phase already past Lookup or Failed.
    if (m_lookup.Start(m_host.c_str()) != CHostLookup::State::Pending)
        StepLookup();
}

void CStreamExchange::Enter(Phase phase) {
    m_phase = phase;
    // Gives the new phase one try in Step without a ready socket.
    m_bFresh = true;
}

// Returns true in every case, so a step can return Fail(...) directly and the failure counts as
// movement. The TLS session is closed before the socket it runs over.
bool CStreamExchange::Fail(Fault fault, int nErrno) {
    m_fault = fault;
    m_nErrno = nErrno;
    m_phase = Phase::Failed;
    m_tls.Close();
    m_socket.Close();
    m_lookup.Cancel();
    return true;
}

const char* CStreamExchange::Reason() const {
    switch (m_fault) {
    case Fault::None:
        return "";
    // The number StepLookup stored does not show in this text; Errno() still gives it.
    case Fault::NoAddress:
        return "host not found";
    case Fault::NoSocket:
    case Fault::Connect:
        return m_nErrno == EACCES ? "refused by the test network guard" : std::strerror(m_nErrno);
    case Fault::Untrusted:
    case Fault::Tls:
        return m_tls.Reason();
    }
    return "";
}

std::vector<Wait> CStreamExchange::Fds() const {
    switch (m_phase) {
    case Phase::Lookup:
        if (m_lookup.Fd() >= 0)
            return {{m_lookup.Fd(), false}};
        return {};
    case Phase::Connect:
    case Phase::Send:
        if (!m_bTls || m_phase == Phase::Connect)
            return {{m_socket.Fd(), true}};
        // A TLS write may first have to read, so the last result decides the direction; a plain
        // send waits for writability.
        return {{m_socket.Fd(), m_bWantWrite}};
    case Phase::Handshake:
    case Phase::Receive:
        return {{m_socket.Fd(), m_bTls && m_bWantWrite}};
    default:
        return {};
    }
}

bool CStreamExchange::ReadyFor(const Ready& ready) const {
    const int fd = m_socket.Fd();
    return fd >= 0 && (ready.Readable(fd) || ready.Writable(fd));
}

bool CStreamExchange::Step(const Ready& ready, int nBudget, const Take& take) {
    bool bMoved = false;
    // What was ready concerns the phase the step began in: a socket opened
    // since may have a number that stood for another one when it was polled.
    const Phase entry = m_phase;
    // Each phase that ends opens the next, which is tried at once.
    for (;;) {
        const Phase before = m_phase;
        const bool bReady = m_phase == entry && ReadyFor(ready);
        // Bytes the TLS session has already taken off the socket would not make the descriptor
        // readable, so they are a reason of their own to go on.
        const bool bGo = m_bFresh || bReady || HoldsBytes();
        // Cleared before the phase runs, because Enter may set it again for the next one.
        m_bFresh = false;
        switch (m_phase) {
        case Phase::Lookup:
            // The call stands left of the || so that it runs even when bMoved is already true.
            bMoved = StepLookup() || bMoved;
            break;
        case Phase::Connect:
            // Only writability tells a connect has ended; before it the
            // socket shows no error either.
            bMoved = StepConnect(bReady && ready.Writable(m_socket.Fd())) || bMoved;
            break;
        case Phase::Handshake:
            bMoved = StepHandshake(bGo) || bMoved;
            break;
        case Phase::Send:
            bMoved = StepSend(bGo) || bMoved;
            break;
        case Phase::Receive:
            bMoved = StepReceive(bGo, nBudget, take) || bMoved;
            break;
        default:
            break;
        }
        // With a plain connection made at once, one Step can pass Lookup, Send and Receive; if no
        // reply is there yet, the phase stays Receive and the loop ends, returning true for the
        // earlier moves. Receive leads only to Closed or Failed, so nBudget is spent by one pass
        // at most.
        if (m_phase == before || m_phase == Phase::Closed || m_phase == Phase::Failed)
            return bMoved;
    }
}

bool CStreamExchange::StepLookup() {
    const CHostLookup::State state = m_lookup.Poll(0);
    if (state == CHostLookup::State::Pending)
        return false;
    if (state != CHostLookup::State::Done)
        return Fail(Fault::NoAddress, m_lookup.Refused() ? EACCES : EHOSTUNREACH);
    switch (m_socket.Begin(m_lookup.Address(), m_nPort)) {
    case CStreamSocket::Connect::Done:
        Enter(m_bTls ? Phase::Handshake : Phase::Send);
        break;
    case CStreamSocket::Connect::Pending:
        Enter(Phase::Connect);
        break;
    case CStreamSocket::Connect::Failed:
        return Fail(Fault::Connect, errno);
    }
    // The session is tied to the descriptor even while the connect is pending; the handshake waits
    // for its own phase. A failure here replaces the phase just entered.
    if (m_bTls &&
        m_tls.Begin(m_socket.Fd(), m_host.c_str(), m_tlsOptions) != CTlsStream::Result::Ok)
        return Fail(Fault::Tls);
    return true;
}

bool CStreamExchange::StepConnect(bool bGo) {
    if (!bGo)
        return false;
    const int error = m_socket.Finish();
    // Still under way: the phase stays Connect and the next writable report asks again.
    if (error == EINPROGRESS || error == EALREADY)
        return false;
    if (error != 0)
        return Fail(Fault::Connect, error);
    Enter(m_bTls ? Phase::Handshake : Phase::Send);
    return true;
}

bool CStreamExchange::StepHandshake(bool bGo) {
    if (!bGo)
        return false;
    const CTlsStream::Result result = m_tls.Handshake();
    switch (result) {
    case CTlsStream::Result::Ok:
        m_bWantWrite = false;
        Enter(Phase::Send);
        return true;
    case CTlsStream::Result::WantRead:
    case CTlsStream::Result::WantWrite:
        // A handshake message read or written is progress too, but only
        // the whole handshake is worth telling; an idle peer stalls it.
        m_bWantWrite = result == CTlsStream::Result::WantWrite;
        return false;
    case CTlsStream::Result::Untrusted:
        return Fail(Fault::Untrusted);
    default:
        return Fail(Fault::Tls);
    }
}

bool CStreamExchange::StepSend(bool bGo) {
    if (!bGo)
        return false;
    bool bMoved = false;
    // m_nSent outlives the call: if 60 of 100 bytes went out, the next step offers the last 40.
    // After a WantRead or WantWrite it is unchanged, so the same bytes are offered again. An empty
    // request goes straight to Receive.
    while (m_nSent < m_request.size()) {
        const int left = static_cast<int>(m_request.size() - m_nSent);
        if (m_bTls) {
            int sent = 0;
            const CTlsStream::Result result = m_tls.Write(m_request.data() + m_nSent, left, &sent);
            if (result == CTlsStream::Result::WantRead || result == CTlsStream::Result::WantWrite) {
                m_bWantWrite = result == CTlsStream::Result::WantWrite;
                return bMoved;
            }
            if (result != CTlsStream::Result::Ok)
                return Fail(Fault::Tls);
            m_nSent += static_cast<std::size_t>(sent);
        } else {
            const long sent = m_socket.Send(m_request.data() + m_nSent, left);
            // An interrupted call is treated like a full socket: the next step tries again.
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return bMoved;
            // A plain request that cannot go out leaves the reply to tell.
            if (sent < 0)
                break;
            m_nSent += static_cast<std::size_t>(sent);
        }
        bMoved = true;
    }
    m_bWantWrite = false;
    Enter(Phase::Receive);
    return true;
}

bool CStreamExchange::StepReceive(bool bGo, int nBudget, const Take& take) {
    if (!bGo)
        return false;
    bool bMoved = false;
    char piece[kPieceSize];
    while (nBudget > 0) {
        // A budget of 5000 is read as at most 4096 and then 904 bytes, so the total never exceeds
        // it.
        const int want = nBudget < kPieceSize ? nBudget : kPieceSize;
        int got = 0;
        if (m_bTls) {
            const CTlsStream::Result result = m_tls.Read(piece, want, &got);
            if (result == CTlsStream::Result::WantRead || result == CTlsStream::Result::WantWrite) {
                // Even a read may need the socket writable first; Fds passes this on to the
                // caller.
                m_bWantWrite = result == CTlsStream::Result::WantWrite;
                return bMoved;
            }
            if (result == CTlsStream::Result::Closed) {
                m_phase = Phase::Closed;
                return true;
            }
            if (result != CTlsStream::Result::Ok)
                return Fail(Fault::Tls);
        } else {
            const long n = m_socket.Receive(piece, want);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return bMoved;
            // A reset ends the text as a close does.
            if (n <= 0) {
                m_phase = Phase::Closed;
                return true;
            }
            got = static_cast<int>(n);
        }
        m_bWantWrite = false;
        bMoved = true;
        nBudget -= got;
        // The refused piece is already off the connection and the phase stays Receive, so the
        // caller has to end the exchange, as CPlainSource does at its text limit.
        if (!take(piece, got))
            return true;
    }
    // The budget is used up. What the TLS session still holds shows through HoldsBytes, which lets
    // the next Step read on without a ready socket.
    return bMoved;
}

void CStreamExchange::Close() {
    m_tls.Close();
    m_socket.Close();
    m_lookup.Cancel();
    // A failed exchange stays Failed, so its phase and fault can be read after the run has
    // released it; one never started stays Idle.
    if (m_phase != Phase::Failed)
        m_phase = m_phase == Phase::Idle ? Phase::Idle : Phase::Closed;
}
