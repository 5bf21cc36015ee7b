/*
 * Turns the text of a list address into a source run. Both makers check the address first and then
 * choose the run: a CPlainSource that sends one request line, a CHttpsSource, or a
 * CMalformedSource. The caller gets an object on each path and not a null pointer, so a bad
 * address shows as a failed run and needs no separate check.
 */
#include "sources/ListSources.h"

#include "sources/HttpUrl.h"
#include "sources/HttpsSource.h"
#include "sources/PlainSource.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned kFingerPort = 79;
constexpr std::size_t kAddressSize = 256;

// An address that names no source: nothing is asked of anyone.
class CMalformedSource final : public CSourceRun {
public:
    // Failing in the constructor ends the run before a driver sees it, which is why the overrides
    // below have nothing to do.
    CMalformedSource() : CSourceRun({}) { Fail(); }

private:
    bool Advance(const Ready&, int) override { return false; }
    std::vector<Wait> Waits() const override { return {}; }
    bool DueAtOnce() const override { return false; }
    const char* Host() const override { return ""; }
    void Release() override {}
    std::string Gathered() const override { return {}; }
};

} // namespace

std::unique_ptr<CSourceRun> MakeFingerSource(const char* address, const SourceOptions& options) {
    // An address is bounded like any list address; a longer one is refused.
    if (!address || !*address || strnlen(address, kAddressSize) >= kAddressSize)
        return std::make_unique<CMalformedSource>();
    const std::string text = address;
    const std::size_t at = text.find('@');
    // "user@" is refused for its empty host, while "@host" passes and sends just CR LF.
    if (at == std::string::npos || at + 1 == text.size())
        return std::make_unique<CMalformedSource>();
    std::string host = text.substr(at + 1);
    unsigned port = 0;
    if (!SplitHostPort(host, kFingerPort, &port))
        return std::make_unique<CMalformedSource>();
    return std::make_unique<CPlainSource>(host.c_str(), port, text.substr(0, at) + "\r\n", address,
                                          options);
}

std::unique_ptr<CSourceRun> MakeHttpSource(const char* url, const SourceOptions& options) {
    UrlParts parts;
    if (!ParseUrl(url, parts))
        return std::make_unique<CMalformedSource>();
    if (parts.bHttps)
        return std::make_unique<CHttpsSource>(parts, url, options);
    return std::make_unique<CPlainSource>(parts.host.c_str(), parts.nPort,
                                          "GET " + parts.path + "\n", url, options,
                                          CPlainSource::Reply::HttpBody);
}
