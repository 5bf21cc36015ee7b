#include "sources/ListSources.h"

#include "platform/os/BoundedText.h"
#include "sources/FetchText.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int kFingerPort = 79;
constexpr int kHttpPort = 80;
constexpr int kAddressSize = 256;
constexpr int kRequestSize = 256;
constexpr std::size_t kMaxPath = 250;

// Host and path of an "http://host[:port][/path]" URL; the port is ignored
// and a missing path means "/". False when the URL is not of that form or a
// part does not fit its buffer.
bool ParseHttpUrl(const char* url, char* host, std::size_t hostSize, char* path,
                  std::size_t pathSize) {
    constexpr const char kScheme[] = "http://";
    constexpr std::size_t kSchemeLength = sizeof kScheme - 1;
    if (!url || strncasecmp(url, kScheme, kSchemeLength) != 0)
        return false;
    const char* hostBegin = url + kSchemeLength;
    const char* pathBegin = std::strchr(hostBegin, '/');
    const char* hostEnd = pathBegin ? pathBegin : hostBegin + std::strlen(hostBegin);
    if (const char* colon = static_cast<const char*>(
            std::memchr(hostBegin, ':', static_cast<std::size_t>(hostEnd - hostBegin))))
        hostEnd = colon;
    const std::size_t hostLength = static_cast<std::size_t>(hostEnd - hostBegin);
    if (hostLength == 0 || hostLength >= hostSize)
        return false;
    std::memcpy(host, hostBegin, hostLength);
    host[hostLength] = '\0';
    const char* pathText = pathBegin ? pathBegin : "/";
    if (std::strlen(pathText) >= pathSize)
        return false;
    CopyText(path, pathSize, pathText);
    return true;
}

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
    const char* host = at + 1;
    const int length = FormatText(request, kRequestSize, "%s\r\n", user);
    if (length != static_cast<int>(std::strlen(user)) + 2)
        return 0;
    return FetchText(buffer, host, kFingerPort, request, length, address);
}

int FetchHttp(char* buffer, const char* url) {
    char host[kAddressSize];
    char path[kMaxPath + 1];
    if (!ParseHttpUrl(url, host, sizeof host, path, sizeof path))
        return 0;
    char request[kRequestSize];
    const int length = FormatText(request, sizeof request, "GET %s\n", path);
    return FetchText(buffer, host, kHttpPort, request, length, url);
}
