#include "platform/os/TlsStream.h"

#include "platform/os/BoundedText.h"
#include "platform/os/HostLookup.h"
#include "platform/os/NetGuard.h"
#include "platform/os/RunControl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace {
// Short enough that a Stop or a repaint never waits noticeably.
constexpr int kSliceMs = 50;

bool IsDottedAddress(const char* pszHost) {
    in_addr address{};
    return inet_pton(AF_INET, pszHost, &address) == 1;
}

// The first queued OpenSSL error as text, or the fallback.
void ErrorText(char* out, std::size_t size, const char* fallback) {
    const unsigned long code = ERR_get_error();
    if (code == 0) {
        CopyText(out, size, fallback);
        return;
    }
    const char* reason = ERR_reason_error_string(code);
    CopyText(out, size, reason ? reason : fallback);
}
} // namespace

CTlsStream::~CTlsStream() {
    Close();
}

CTlsStream::Result CTlsStream::Fail(Result result, const char* pszReason) {
    CopyText(m_szReason, sizeof m_szReason, pszReason);
    return result;
}

CTlsStream::Result CTlsStream::Open(const char* pszHost, unsigned nPort, const Options& options) {
    Close();
    m_szReason[0] = '\0';
    m_nIdleLimitMs = options.nIdleLimitMs > 0 ? options.nIdleLimitMs : 0;
    if (!pszHost || !*pszHost || nPort == 0 || nPort > 65535)
        return Fail(Result::Failed, "bad address");
    std::uint32_t ip = 0;
    if (!LookupHost(pszHost, &ip))
        return Fail(Result::Failed, "host not found");
    if (!NetGuardAllowsAddress(ip, "connect"))
        return Fail(Result::Failed, "refused by the test network guard");

    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return Fail(Result::Failed, std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ip;
    address.sin_port = htons(static_cast<std::uint16_t>(nPort));
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return Fail(Result::Failed, std::strerror(errno));
        const Result waited = Wait(true);
        if (waited != Result::Ok)
            return waited;
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return Fail(Result::Failed, std::strerror(error ? error : errno));
    }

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
    if (!m_pSsl || SSL_set_fd(m_pSsl, m_fd) != 1)
        return Fail(Result::Failed, "no TLS session");
    const bool bAddress = IsDottedAddress(pszHost);
    if (bAddress) {
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_pSsl), pszHost) != 1)
            return Fail(Result::Failed, "bad address");
    } else if (SSL_set_tlsext_host_name(m_pSsl, pszHost) != 1 ||
               SSL_set1_host(m_pSsl, pszHost) != 1) {
        return Fail(Result::Failed, "bad host name");
    }

    for (;;) {
        ERR_clear_error();
        const int r = SSL_connect(m_pSsl);
        if (r == 1)
            return Result::Ok;
        const long verify = SSL_get_verify_result(m_pSsl);
        if (verify != X509_V_OK)
            return Fail(Result::Untrusted, X509_verify_cert_error_string(verify));
        const Result waited = WaitForTls(r);
        if (waited == Result::Failed) {
            char text[sizeof m_szReason];
            ErrorText(text, sizeof text, "TLS handshake failed");
            return Fail(Result::Failed, text);
        }
        if (waited != Result::Ok)
            return waited;
    }
}

CTlsStream::Result CTlsStream::Write(const void* pData, int nLength) {
    if (!m_pSsl || nLength < 0)
        return Fail(Result::Failed, "not connected");
    const char* p = static_cast<const char*>(pData);
    int total = 0;
    while (total < nLength) {
        ERR_clear_error();
        const int r = SSL_write(m_pSsl, p + total, nLength - total);
        if (r > 0) {
            total += r;
            continue;
        }
        const Result waited = WaitForTls(r);
        if (waited == Result::Failed) {
            char text[sizeof m_szReason];
            ErrorText(text, sizeof text, "send failed");
            return Fail(Result::Failed, text);
        }
        if (waited != Result::Ok)
            return waited;
    }
    return Result::Ok;
}

CTlsStream::Result CTlsStream::Read(void* pData, int nSize, int* pGot) {
    *pGot = 0;
    if (!m_pSsl || nSize <= 0)
        return Fail(Result::Failed, "not connected");
    for (;;) {
        ERR_clear_error();
        const int r = SSL_read(m_pSsl, pData, nSize);
        if (r > 0) {
            *pGot = r;
            return Result::Ok;
        }
        const int error = SSL_get_error(m_pSsl, r);
        // The peer's close, with or without its close_notify, or a reset:
        // the text ends there, as on a plain connection.
        if (error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL)
            return Result::Closed;
        const Result waited = WaitForTls(r);
        if (waited == Result::Failed) {
            char text[sizeof m_szReason];
            ErrorText(text, sizeof text, "receive failed");
            return Fail(Result::Failed, text);
        }
        if (waited != Result::Ok)
            return waited;
    }
}

void CTlsStream::Close() {
    if (m_pSsl) {
        // One try at a polite end; the socket is non-blocking, so it never waits.
        if (SSL_is_init_finished(m_pSsl))
            SSL_shutdown(m_pSsl);
        SSL_free(m_pSsl);
        m_pSsl = nullptr;
    }
    if (m_pContext) {
        SSL_CTX_free(m_pContext);
        m_pContext = nullptr;
    }
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    ERR_clear_error();
}

CTlsStream::Result CTlsStream::WaitForTls(int r) {
    switch (SSL_get_error(m_pSsl, r)) {
    case SSL_ERROR_WANT_READ:
        return Wait(false);
    case SSL_ERROR_WANT_WRITE:
        return Wait(true);
    default:
        return Result::Failed;
    }
}

CTlsStream::Result CTlsStream::Wait(bool bWrite) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;) {
        pollfd p{m_fd, static_cast<short>(bWrite ? POLLOUT : POLLIN), 0};
        const int n = poll(&p, 1, kSliceMs);
        if (n > 0)
            return Result::Ok;
        if (n < 0 && errno != EINTR)
            return Fail(Result::Failed, std::strerror(errno));
        PumpMessages();
        if (g_bAbort)
            return Fail(Result::Stopped, "stopped");
        if (m_nIdleLimitMs > 0 && Clock::now() - start >= std::chrono::milliseconds(m_nIdleLimitMs))
            return Fail(Result::TimedOut, "no data");
    }
}
