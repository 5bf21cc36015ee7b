// A list source served over HTTPS: an HTTP/1.1 GET through TLS, redirects
// followed, and the reply's body (chunked or not) as the text to scan.
#pragma once

#include "sources/HttpReplyReader.h"
#include "sources/HttpUrl.h"
#include "sources/SourceRun.h"
#include "sources/StreamExchange.h"

#include <memory>
#include <string>

// At most this many redirects are followed, each to https:// only.
constexpr int kMaxRedirects = 3;

// Fetches "https://host[:port][/path]" (port 443 by default). The text is
// the body, cut at 65,280 bytes. A failure says why ("host: certificate not
// trusted (...)", "host: HTTP 404", "host: no data for 30 s", ...).
class CHttpsSource final : public CSourceRun {
public:
    // url must parse as an https:// URL; it also labels the source.
    CHttpsSource(const UrlParts& url, std::string label, const SourceOptions& options = {});

private:
    bool Advance(const Ready& ready, int nBudget) override;
    std::vector<Wait> Waits() const override { return m_exchange.Fds(); }
    bool DueAtOnce() const override { return m_exchange.HoldsBytes(); }
    const char* Host() const override { return m_url.host.c_str(); }
    void Release() override { m_exchange.Close(); }
    std::string Gathered() const override { return m_reader ? m_reader->Body() : std::string(); }

    // Opens the exchange with the URL of this hop.
    void Begin();
    void Settle(std::size_t nBefore);
    void Redirect();
    void FailHere(const std::string& what) { Fail(m_url.host + ": " + what); }

    UrlParts m_url;
    std::string m_label;
    int m_nRedirects = 0;
    bool m_bSaidWaiting = false;
    CTlsStream::Options m_tls;
    std::unique_ptr<CHttpReplyReader> m_reader;
    CStreamExchange m_exchange;
};
