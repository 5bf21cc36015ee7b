#include "platform/os/TlsStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>

namespace {
bool IsDottedAddress(const char* pszHost) {
    in_addr address{};
    return inet_pton(AF_INET, pszHost, &address) == 1;
}

// The first queued OpenSSL error as text, or the fallback.
const char* ErrorText(const char* fallback) {
    const unsigned long code = ERR_get_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return reason ? reason : fallback;
}
} // namespace

CTlsStream::~CTlsStream() {
    Close();
}

CTlsStream::Result CTlsStream::Fail(Result result, const char* pszReason) {
    // The status line shows a reason of one line's width; a longer one is cut.
    const char* reason = pszReason ? pszReason : "";
    m_reason.assign(reason, strnlen(reason, kMaxReason));
    return result;
}

CTlsStream::Result CTlsStream::Begin(int fd, const char* pszHost, const Options& options) {
    Close();
    m_reason.clear();
    if (fd < 0 || !pszHost || !*pszHost)
        return Fail(Result::Failed, "bad address");
    m_pContext = SSL_CTX_new(TLS_client_method());
    if (!m_pContext)
        return Fail(Result::Failed, "no TLS context");
    SSL_CTX_set_min_proto_version(m_pContext, TLS1_2_VERSION);
    // A peer that closes without its close_notify ends the text like a
    // plain connection's close does; the HTTP framing tells a cut reply.
    SSL_CTX_set_options(m_pContext, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_verify(m_pContext, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(m_pContext) != 1)
        return Fail(Result::Failed, "system certificates unreadable");
    if (options.pszExtraCaFile &&
        SSL_CTX_load_verify_locations(m_pContext, options.pszExtraCaFile, nullptr) != 1)
        return Fail(Result::Failed, "extra CA file unreadable");

    m_pSsl = SSL_new(m_pContext);
    if (!m_pSsl || SSL_set_fd(m_pSsl, fd) != 1)
        return Fail(Result::Failed, "no TLS session");
    if (IsDottedAddress(pszHost)) {
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_pSsl), pszHost) != 1)
            return Fail(Result::Failed, "bad address");
    } else if (SSL_set_tlsext_host_name(m_pSsl, pszHost) != 1 ||
               SSL_set1_host(m_pSsl, pszHost) != 1) {
        return Fail(Result::Failed, "bad host name");
    }
    return Result::Ok;
}

CTlsStream::Result CTlsStream::Handshake() {
    if (!m_pSsl)
        return Fail(Result::Failed, "not connected");
    ERR_clear_error();
    const int r = SSL_connect(m_pSsl);
    if (r == 1)
        return Result::Ok;
    // The verify result is looked at first so that a refused certificate gives its own reason
    // instead of a general handshake error. It is still X509_V_OK while the handshake merely
    // waits, and then Want sorts out the direction.
    const long verify = SSL_get_verify_result(m_pSsl);
    if (verify != X509_V_OK)
        return Fail(Result::Untrusted, X509_verify_cert_error_string(verify));
    return Want(r, "TLS handshake failed");
}

// After WantRead or WantWrite the caller must repeat the call with the same buffer and length, as
// OpenSSL refuses a retry from another address by default. A write can ask for reading too, so the
// result decides what to wait for, not the kind of call.
CTlsStream::Result CTlsStream::Write(const void* pData, int nLength, int* pSent) {
    *pSent = 0;
    if (!m_pSsl || nLength <= 0)
        return Fail(Result::Failed, "not connected");
    ERR_clear_error();
    const int r = SSL_write(m_pSsl, pData, nLength);
    if (r > 0) {
        *pSent = r;
        return Result::Ok;
    }
    return Want(r, "send failed");
}

CTlsStream::Result CTlsStream::Read(void* pData, int nSize, int* pGot) {
    *pGot = 0;
    if (!m_pSsl || nSize <= 0)
        return Fail(Result::Failed, "not connected");
    ERR_clear_error();
    const int r = SSL_read(m_pSsl, pData, nSize);
    if (r > 0) {
        *pGot = r;
        return Result::Ok;
    }
    const int error = SSL_get_error(m_pSsl, r);
    // The peer's close, with or without its close_notify, or a reset:
    // the text ends there, as on a plain connection.
    if (error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL) {
        m_bPeerClosed = true;
        return Result::Closed;
    }
    return Want(r, "receive failed");
}

// If Read takes 100 bytes of a 1000-byte record, the other 900 wait here and polling the socket
// would not report them.
bool CTlsStream::Pending() const {
    return m_pSsl && SSL_pending(m_pSsl) > 0;
}

CTlsStream::Result CTlsStream::Want(int r, const char* fallback) {
    switch (SSL_get_error(m_pSsl, r)) {
    case SSL_ERROR_WANT_READ:
        return Result::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return Result::WantWrite;
    default: {
        return Fail(Result::Failed, ErrorText(fallback));
    }
    }
}

// Can be called repeatedly, as freed pointers become null. The reason text is kept, so Reason
// still answers after a Close.
void CTlsStream::Close() {
    if (m_pSsl) {
        // One try at a polite end; the socket is non-blocking, so it never
        // waits. Not to a peer that has gone: that write could only fail.
        if (SSL_is_init_finished(m_pSsl) && !m_bPeerClosed)
            SSL_shutdown(m_pSsl);
        SSL_free(m_pSsl);
        m_pSsl = nullptr;
    }
    if (m_pContext) {
        SSL_CTX_free(m_pContext);
        m_pContext = nullptr;
    }
    m_bPeerClosed = false;
    ERR_clear_error();
}
