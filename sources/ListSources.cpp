#include "sources/ListSources.h"

#include "platform/os/BoundedText.h"
#include "sources/HttpUrl.h"
#include "sources/HttpsSource.h"
#include "sources/PlainSource.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned kFingerPort = 79;
constexpr int kAddressSize = 256;
constexpr int kRequestSize = 256;

// An address that names no source: nothing is asked of anyone.
class CMalformedSource final : public CSourceRun {
public:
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
    // A longer address would lose its host's tail in the working copy.
    if (!address || !*address || strnlen(address, kAddressSize) >= kAddressSize)
        return std::make_unique<CMalformedSource>();
    char copy[kAddressSize];
    CopyText(copy, sizeof copy, address);
    char* at = std::strchr(copy, '@');
    if (!at || !at[1])
        return std::make_unique<CMalformedSource>();
    *at = '\0';
    const char* user = copy;
    char* host = at + 1;
    unsigned port = 0;
    if (!SplitHostPort(host, kFingerPort, &port))
        return std::make_unique<CMalformedSource>();
    char request[kRequestSize];
    const int length = FormatText(request, sizeof request, "%s\r\n", user);
    if (length != static_cast<int>(std::strlen(user)) + 2)
        return std::make_unique<CMalformedSource>();
    return std::make_unique<CPlainSource>(
        host, port, std::string(request, static_cast<std::size_t>(length)), address, options);
}

std::unique_ptr<CSourceRun> MakeHttpSource(const char* url, const SourceOptions& options) {
    UrlParts parts;
    if (!ParseUrl(url, parts))
        return std::make_unique<CMalformedSource>();
    if (parts.bHttps)
        return std::make_unique<CHttpsSource>(parts, url, options);
    char request[kRequestSize];
    const int length = FormatText(request, sizeof request, "GET %s\n", parts.szPath);
    return std::make_unique<CPlainSource>(parts.szHost, parts.nPort,
                                          std::string(request, static_cast<std::size_t>(length)),
                                          url, options, CPlainSource::Reply::HttpBody);
}
