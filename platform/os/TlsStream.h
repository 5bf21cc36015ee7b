// One TLS client session through the system's OpenSSL, over a connected
// non-blocking TCP socket it does not own. No call waits: one that cannot go
// on says which way the socket must become ready (WantRead, WantWrite), and
// the caller asks again once it has.
#pragma once

#include <cstddef>
#include <string>

struct ssl_st;
struct ssl_ctx_st;

class CTlsStream {
public:
    enum class Result {
        Ok,
        WantRead,  // call again once the socket is readable
        WantWrite, // call again once the socket is writable
        Closed,    // the peer ended the stream (Read only)
        Failed,    // a broken session; Reason() says why
        Untrusted, // the certificate or its name did not pass; Reason() says why
    };
    struct Options {
        // A PEM file of certificates trusted besides the system's own, or
        // nullptr. The program passes none; tests trust the CA they make.
        const char* pszExtraCaFile = nullptr;
    };

    CTlsStream() = default;
    ~CTlsStream();
    CTlsStream(const CTlsStream&) = delete;
    CTlsStream& operator=(const CTlsStream&) = delete;

    // Sets the session up on fd for host: the chain is checked against the
    // system's trusted certificates (and the extra file), and the
    // certificate must name the host: its DNS name (sent as SNI too) or, for
    // a dotted address, its IP address. Ok or Failed.
    Result Begin(int fd, const char* pszHost, const Options& options);
    // Goes on with the handshake; Ok once it is complete.
    Result Handshake();
    // Sends at most nLength bytes; Ok with *pSent above 0.
    Result Write(const void* pData, int nLength, int* pSent);
    // Reads at most nSize bytes; Ok with *pGot above 0, or Closed.
    Result Read(void* pData, int nSize, int* pGot);
    // Decrypted bytes waiting inside the session, which the socket's
    // readiness no longer shows.
    bool Pending() const;
    // Ends the session (one try at a polite end, never a wait); the socket
    // stays open.
    void Close();

    // Why the last call failed, for the status line.
    const char* Reason() const { return m_reason.c_str(); }

private:
    // Maps what the last call r asked for to a result; fallback names a failure.
    Result Want(int r, const char* fallback);
    Result Fail(Result result, const char* pszReason);

    ssl_ctx_st* m_pContext = nullptr;
    ssl_st* m_pSsl = nullptr;
    bool m_bPeerClosed = false;
    static constexpr std::size_t kMaxReason = 199;
    std::string m_reason;
};
