#include "sources/HttpsSource.h"

#include "VarnVersion.h"
#include "platform/os/BoundedText.h"

#include <string>

namespace {
constexpr int kRequestSize = 1024;
} // namespace

CHttpsSource::CHttpsSource(const UrlParts& url, std::string label, const SourceOptions& options)
    : CSourceRun(options), m_url(url), m_label(std::move(label)) {
    m_tls.pszExtraCaFile = options.pszExtraCaFile;
    Begin();
}

void CHttpsSource::Begin() {
    char request[kRequestSize];
    char hostHeader[kUrlHostSize + 8];
    if (m_url.nPort == 443)
        CopyText(hostHeader, m_url.szHost);
    else
        FormatText(hostHeader, sizeof hostHeader, "%s:%u", m_url.szHost, m_url.nPort);
    const int length = FormatText(request, sizeof request,
                                  "GET %s HTTP/1.1\r\nHost: %s\r\nUser-Agent: Varn/" VARN_VERSION
                                  "\r\nAccept: text/plain, text/html, */*\r\n"
                                  "Connection: close\r\n\r\n",
                                  m_url.szPath, hostHeader);
    char base[kHttpLocationSize];
    FormatText(base, sizeof base, "https://%s:%u%s", m_url.szHost, m_url.nPort, m_url.szPath);
    m_reader = std::make_unique<CHttpReplyReader>(base, m_options.nMaxTextBytes);
    m_bSaidWaiting = false;
    Say(std::string(m_url.szHost) + ": connecting ...");
    Restart();
    m_exchange.Start(m_url.szHost, m_url.nPort,
                     std::string(request, static_cast<std::size_t>(length)), &m_tls);
    Settle(0);
}

bool CHttpsSource::Advance(const Ready& ready, int nBudget) {
    const std::size_t before = m_reader->Body().size();
    const bool bMoved = m_exchange.Step(
        ready, nBudget, [this](const char* data, int size) { return m_reader->Take(data, size); });
    Settle(before);
    return bMoved;
}

void CHttpsSource::Settle(std::size_t nBefore) {
    using Phase = CStreamExchange::Phase;
    using Fault = CStreamExchange::Fault;
    if (!m_bSaidWaiting && m_exchange.Connected()) {
        m_bSaidWaiting = true;
        Say(std::string(m_url.szHost) + ": waiting for response ...");
    }
    if (m_exchange.GetPhase() == Phase::Failed) {
        if (m_exchange.GetFault() == Fault::Untrusted)
            FailHere(std::string("certificate not trusted (") + m_exchange.Reason() + ")");
        else
            FailHere(m_exchange.Reason());
        return;
    }
    if (m_exchange.GetPhase() == Phase::Closed)
        m_reader->End();
    const std::size_t size = m_reader->Body().size();
    if (size > nBefore)
        Say("Receiving " + m_label + " ... " + std::to_string(size));
    switch (m_reader->GetState()) {
    case CHttpReplyReader::State::Done:
        Succeed(m_reader->Body());
        break;
    case CHttpReplyReader::State::Failed:
        FailHere(m_reader->Failure());
        break;
    case CHttpReplyReader::State::Redirect:
        Redirect();
        break;
    default:
        break;
    }
}

void CHttpsSource::Redirect() {
    if (m_nRedirects == kMaxRedirects) {
        FailHere("too many redirects");
        return;
    }
    UrlParts next;
    if (m_reader->Next().empty() || !ParseUrl(m_reader->Next().c_str(), next)) {
        FailHere("redirect to an unusable location");
        return;
    }
    // The list was asked for over TLS; it is not taken in the clear.
    if (!next.bHttps) {
        FailHere("redirect to http:// refused");
        return;
    }
    ++m_nRedirects;
    m_exchange.Close();
    m_url = next;
    Begin();
}
