#include "sources/HttpsSource.h"

#include "VarnVersion.h"
#include "platform/os/BoundedText.h"
#include "platform/os/RunControl.h"
#include "platform/os/TlsStream.h"
#include "sources/HttpResponse.h"
#include "sources/HttpUrl.h"

#include <cstring>

namespace {

// The same pieces and stop as a plain fetch, so the same buffer serves.
constexpr int kPieceSize = 255;
constexpr int kStopTotal = kFetchBufferSize - 1 - kPieceSize;
// A list server's head is a few hundred bytes; more is no list server.
constexpr int kHeadSize = 8192;
constexpr int kStatusSize = 256;
constexpr int kRequestSize = 1024;

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void Report(const char* host, const char* what) {
    char text[kStatusSize];
    FormatText(text, sizeof text, "%s: %s", host, what);
    SetStatus(text);
}

// Why a stream call failed, in the status line; nothing for a stop, which
// says nothing of the source.
void ReportStream(const char* host, CTlsStream::Result result, const CTlsStream& stream,
                  int idleLimitMs) {
    char text[kStatusSize];
    switch (result) {
    case CTlsStream::Result::Untrusted:
        FormatText(text, sizeof text, "%s: certificate not trusted (%s)", host, stream.Reason());
        break;
    case CTlsStream::Result::TimedOut:
        FormatIdleStatus(text, sizeof text, host, idleLimitMs);
        break;
    case CTlsStream::Result::Failed:
        FormatText(text, sizeof text, "%s: %s", host, stream.Reason());
        break;
    default:
        return;
    }
    SetStatus(text);
}

// The body as it arrives: decoded when chunked, cut at its length when one
// is given, into the caller's buffer in pieces of at most 255 bytes.
class BodyWriter {
public:
    BodyWriter(char* buffer, const HttpHead& head, const char* label)
        : m_buffer(buffer), m_bChunked(head.bChunked), m_nLeft(head.nContentLength),
          m_label(label) {
        m_buffer[0] = '\0';
    }

    // Takes what arrived; false once no more is wanted (the body ended,
    // broke, or filled the buffer).
    bool Take(const char* data, int size) {
        while (size > 0 && !Finished()) {
            int piece = size < kPieceSize ? size : kPieceSize;
            int used = piece;
            int written = 0;
            if (m_bChunked) {
                written = m_decoder.Feed(data, piece, m_buffer + m_nTotal, kPieceSize, &used);
            } else {
                if (m_nLeft >= 0 && piece > m_nLeft)
                    piece = used = static_cast<int>(m_nLeft);
                std::memcpy(m_buffer + m_nTotal, data, static_cast<std::size_t>(piece));
                written = piece;
                if (m_nLeft >= 0)
                    m_nLeft -= piece;
            }
            data += used;
            size -= used;
            if (written > 0) {
                // A NUL in the body ends a line, as in a plain fetch.
                for (int i = m_nTotal; i < m_nTotal + written; ++i)
                    if (m_buffer[i] == '\0')
                        m_buffer[i] = '\n';
                m_nTotal += written;
                m_buffer[m_nTotal] = '\0';
                char text[kStatusSize];
                FormatText(text, sizeof text, "Receiving %s ... %d", m_label, m_nTotal);
                SetStatus(text);
            }
            if (used == 0 && written == 0)
                break;
        }
        return !Finished();
    }

    bool Finished() const {
        return m_nTotal >= kStopTotal || m_nLeft == 0 ||
               (m_bChunked && (m_decoder.Done() || m_decoder.Failed()));
    }
    bool Broken() const { return m_bChunked && m_decoder.Failed(); }

private:
    char* m_buffer;
    bool m_bChunked;
    long long m_nLeft; // -1: up to the peer's close
    const char* m_label;
    CChunkedDecoder m_decoder;
    int m_nTotal = 0;
};

enum class Step { Fetched, Redirect, Failed };

// One exchange with one URL: the body into the buffer, or the next URL.
Step FetchOnce(char* buffer, const UrlParts& url, const char* label,
               const HttpsFetchOptions& options, HttpHead& head) {
    CTlsStream stream;
    CTlsStream::Options tls;
    tls.pszExtraCaFile = options.pszExtraCaFile;
    tls.nIdleLimitMs = options.nIdleLimitMs;
    Report(url.szHost, "connecting ...");
    CTlsStream::Result result = stream.Open(url.szHost, url.nPort, tls);
    if (result != CTlsStream::Result::Ok) {
        ReportStream(url.szHost, result, stream, options.nIdleLimitMs);
        return Step::Failed;
    }
    char request[kRequestSize];
    char hostHeader[kUrlHostSize + 8];
    if (url.nPort == 443)
        CopyText(hostHeader, url.szHost);
    else
        FormatText(hostHeader, sizeof hostHeader, "%s:%u", url.szHost, url.nPort);
    const int length = FormatText(request, sizeof request,
                                  "GET %s HTTP/1.1\r\nHost: %s\r\nUser-Agent: Varn/" VARN_VERSION
                                  "\r\nAccept: text/plain, text/html, */*\r\n"
                                  "Connection: close\r\n\r\n",
                                  url.szPath, hostHeader);
    Report(url.szHost, "waiting for response ...");
    result = stream.Write(request, length);
    if (result != CTlsStream::Result::Ok) {
        ReportStream(url.szHost, result, stream, options.nIdleLimitMs);
        return Step::Failed;
    }

    // The head first, whole; what came with it is the body's beginning.
    char headBuffer[kHeadSize];
    int nHead = 0;
    int bodyStart = -1;
    while (bodyStart < 0) {
        if (nHead == kHeadSize) {
            Report(url.szHost, "reply head too long");
            return Step::Failed;
        }
        int got = 0;
        result = stream.Read(headBuffer + nHead, kHeadSize - nHead, &got);
        if (result == CTlsStream::Result::Closed) {
            Report(url.szHost, "connection closed before the reply");
            return Step::Failed;
        }
        if (result != CTlsStream::Result::Ok) {
            ReportStream(url.szHost, result, stream, options.nIdleLimitMs);
            return Step::Failed;
        }
        nHead += got;
        bodyStart = FindHeadEnd(headBuffer, nHead);
    }
    if (!ParseHttpHead(headBuffer, bodyStart, head)) {
        Report(url.szHost, "malformed HTTP reply");
        return Step::Failed;
    }
    if (IsRedirect(head.nStatus) && head.szLocation[0])
        return Step::Redirect;
    if (head.nStatus < 200 || head.nStatus > 299) {
        char what[32];
        FormatText(what, sizeof what, "HTTP %d", head.nStatus);
        Report(url.szHost, what);
        return Step::Failed;
    }

    BodyWriter body(buffer, head, label);
    bool bMore = body.Take(headBuffer + bodyStart, nHead - bodyStart);
    while (bMore && !g_bAbort) {
        char piece[kPieceSize];
        int got = 0;
        result = stream.Read(piece, sizeof piece, &got);
        if (result == CTlsStream::Result::Closed)
            break; // a body cut by the peer counts with what arrived, as on plain HTTP
        if (result != CTlsStream::Result::Ok) {
            ReportStream(url.szHost, result, stream, options.nIdleLimitMs);
            return Step::Failed;
        }
        bMore = body.Take(piece, got);
    }
    if (body.Broken()) {
        Report(url.szHost, "malformed chunked reply");
        return Step::Failed;
    }
    return Step::Fetched;
}

} // namespace

int FetchHttps(char* buffer, const char* url, const HttpsFetchOptions& options) {
    UrlParts parts;
    if (!ParseUrl(url, parts) || !parts.bHttps)
        return 0;
    for (int redirects = 0;; ++redirects) {
        HttpHead head;
        const Step step = FetchOnce(buffer, parts, url, options, head);
        if (g_bAbort || step == Step::Failed)
            return 0;
        if (step == Step::Fetched)
            return 1;
        if (redirects == kMaxRedirects) {
            Report(parts.szHost, "too many redirects");
            return 0;
        }
        char current[kHttpLocationSize];
        FormatText(current, sizeof current, "https://%s:%u%s", parts.szHost, parts.nPort,
                   parts.szPath);
        char next[kHttpLocationSize];
        UrlParts nextParts;
        if (!ResolveLocation(current, head.szLocation, next, sizeof next) ||
            !ParseUrl(next, nextParts)) {
            Report(parts.szHost, "redirect to an unusable location");
            return 0;
        }
        // The list was asked for over TLS; it is not taken in the clear.
        if (!nextParts.bHttps) {
            Report(parts.szHost, "redirect to http:// refused");
            return 0;
        }
        parts = nextParts;
    }
}
