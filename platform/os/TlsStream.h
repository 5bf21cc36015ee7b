// One TLS client connection over a non-blocking TCP socket, through the
// system's OpenSSL. Every wait polls in short slices and serves the window
// between them, and ends at once when the run is to stop (g_bAbort), so a
// handshake or a read never holds up Stop or closing.
#pragma once

struct ssl_st;
struct ssl_ctx_st;

class CTlsStream {
public:
    enum class Result {
        Ok,
        Closed,    // the peer ended the stream (Read only)
        Failed,    // no connection, or a broken one; Reason() says why
        Untrusted, // the certificate or its name did not pass; Reason() says why
        TimedOut,  // a wait brought nothing for the idle limit
        Stopped,   // the run is to stop
    };
    struct Options {
        // A PEM file of certificates trusted besides the system's own, or
        // nullptr. The program passes none; tests trust the CA they make.
        const char* pszExtraCaFile = nullptr;
        // The longest one wait may bring nothing (0: no limit).
        int nIdleLimitMs = 0;
    };

    CTlsStream() = default;
    ~CTlsStream();
    CTlsStream(const CTlsStream&) = delete;
    CTlsStream& operator=(const CTlsStream&) = delete;

    // Connects to host:port and completes the handshake. The chain is checked
    // against the system's trusted certificates (and the extra file), and the
    // certificate must name the host: its DNS name (sent as SNI too) or, for
    // a dotted address, its IP address.
    Result Open(const char* pszHost, unsigned nPort, const Options& options);
    // Sends all nLength bytes.
    Result Write(const void* pData, int nLength);
    // Reads at most nSize bytes; Ok with *pGot above 0, or Closed.
    Result Read(void* pData, int nSize, int* pGot);
    void Close();

    // Why the last call failed, for the status line.
    const char* Reason() const { return m_szReason; }

private:
    // Waits until the socket is readable (or writable) in short slices.
    Result Wait(bool bWrite);
    // Waits as the last TLS call asks (result r); Failed when it asks
    // for something else.
    Result WaitForTls(int r);
    Result Fail(Result result, const char* pszReason);

    int m_fd = -1;
    ssl_ctx_st* m_pContext = nullptr;
    ssl_st* m_pSsl = nullptr;
    int m_nIdleLimitMs = 0;
    char m_szReason[200] = "";
};
