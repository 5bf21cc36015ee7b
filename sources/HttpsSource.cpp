/*
 * Runs one GET over TLS per hop until the source succeeds with a body or fails with a reason.
 * Begin builds the request and a reader and starts the exchange; Advance feeds arriving bytes to
 * that reader; Settle then looks at both and decides what comes next. A redirect replaces m_url
 * and goes back through Begin, while m_nRedirects keeps counting across the hops.
 */
#include "sources/HttpsSource.h"

#include "VarnVersion.h"

#include <string>

CHttpsSource::CHttpsSource(const UrlParts& url, std::string label, const SourceOptions& options)
    : CSourceRun(options), m_url(url), m_label(std::move(label)) {
    m_tls.pszExtraCaFile = options.pszExtraCaFile;
    Begin();
}

void CHttpsSource::Begin() {
    // The port is named only when it is not 443, so port 8443 gives "host:8443".
    const std::string hostHeader =
        m_url.nPort == 443 ? m_url.host : m_url.host + ":" + std::to_string(m_url.nPort);
    std::string request = "GET " + m_url.path + " HTTP/1.1\r\nHost: " + hostHeader +
                          "\r\nUser-Agent: Varn/" VARN_VERSION
                          "\r\nAccept: text/plain, text/html, */*\r\n"
                          "Connection: close\r\n\r\n";
    // The base a relative Location is read against is held to a Location's
    // length: a longer one is cut there, not refused.
    std::string base = "https://" + m_url.host + ":" + std::to_string(m_url.nPort) + m_url.path;
    if (base.size() > kMaxHttpLocation)
        base.resize(kMaxHttpLocation);
    // Each hop gets a fresh reader, so nothing of a redirect's own body mixes with the list;
    // Settle(0) below counts from that empty body.
    m_reader = std::make_unique<CHttpReplyReader>(base, m_options.nMaxTextBytes);
    m_bSaidWaiting = false;
    Say(m_url.host + ": connecting ...");
    Restart();
    m_exchange.Start(m_url.host.c_str(), m_url.nPort, std::move(request), &m_tls);
    Settle(0);
}

bool CHttpsSource::Advance(const Ready& ready, int nBudget) {
    // Taken before the step so that Settle can tell growth: 4000 bytes before and 6500 after
    // reports 6500, an unchanged size reports nothing.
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
        Say(m_url.host + ": waiting for response ...");
    }
    if (m_exchange.GetPhase() == Phase::Failed) {
        if (m_exchange.GetFault() == Fault::Untrusted)
            FailHere(std::string("certificate not trusted (") + m_exchange.Reason() + ")");
        else
            FailHere(m_exchange.Reason());
        return;
    }
    // A reply with neither a length nor chunks ends when the connection does, so the reader must
    // hear of the close before its state is asked for.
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
    // The count runs 0, 1, 2 for the redirects that are followed; the fourth one finds 3 here and
    // fails.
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
    // Up to here m_url is still the hop that sent the redirect, so the refusals above name that
    // host. next holds its own copies, which matters because Begin replaces the reader it was
    // parsed from.
    ++m_nRedirects;
    m_exchange.Close();
    m_url = next;
    Begin();
}
