#include "sources/ListSources.h"

#include "platform/os/BoundedText.h"
#include "sources/FetchText.h"
#include "sources/HttpUrl.h"
#include "sources/HttpsSource.h"

#include <cstring>

namespace {

constexpr unsigned kFingerPort = 79;
constexpr int kAddressSize = 256;
constexpr int kRequestSize = 256;

} // namespace

int FetchFinger(char* buffer, const char* address) {
    // A longer address would lose its host's tail in the working copy.
    if (!address || !*address || strnlen(address, kAddressSize) >= kAddressSize)
        return 0;
    // The address in the first half, the request in the second.
    char work[kAddressSize + kRequestSize];
    char* copy = work;
    char* request = work + kAddressSize;
    CopyText(copy, kAddressSize, address);
    char* at = std::strchr(copy, '@');
    if (!at || !at[1])
        return 0;
    *at = '\0';
    const char* user = copy;
    char* host = at + 1;
    unsigned port = 0;
    if (!SplitHostPort(host, kFingerPort, &port))
        return 0;
    const int length = FormatText(request, kRequestSize, "%s\r\n", user);
    if (length != static_cast<int>(std::strlen(user)) + 2)
        return 0;
    return FetchText(buffer, host, static_cast<int>(port), request, length, address);
}

int FetchHttp(char* buffer, const char* url) {
    UrlParts parts;
    if (!ParseUrl(url, parts))
        return 0;
    if (parts.bHttps)
        return FetchHttps(buffer, url);
    char request[kRequestSize];
    const int length = FormatText(request, sizeof request, "GET %s\n", parts.szPath);
    return FetchText(buffer, parts.szHost, static_cast<int>(parts.nPort), request, length, url);
}
