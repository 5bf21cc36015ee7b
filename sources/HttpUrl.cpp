/*
 * Cuts URL text and host text into checked parts by moving pointers over the caller's string and
 * copying only a host and path that pass. ReadPort folds each refusal into 0, so both public
 * functions treat 0 as "no port" and never hand it back as a success. ParseUrl works from scheme
 * to port, host and path, while SplitHostPort only needs the last colon.
 */
#include "sources/HttpUrl.h"

#include "servers/ServerAddress.h"

#include <cstring>
#include <strings.h>

namespace {
constexpr unsigned kHttpPort = 80;
constexpr unsigned kHttpsPort = 443;

// The decimal port of text[0..length), or 0 when it is not one.
unsigned ReadPort(const char* text, std::size_t length) {
    std::uint16_t port = 0;
    return ParsePort(text, length, port) ? port : 0;
}
} // namespace

// The scheme and port are written before the later checks run, so parts holds a usable URL only
// after true.
bool ParseUrl(const char* pszUrl, UrlParts& parts) {
    if (!pszUrl)
        return false;
    constexpr const char kHttp[] = "http://";
    constexpr const char kHttps[] = "https://";
    const char* hostBegin = nullptr;
    if (strncasecmp(pszUrl, kHttp, sizeof kHttp - 1) == 0) {
        parts.bHttps = false;
        parts.nPort = kHttpPort;
        hostBegin = pszUrl + sizeof kHttp - 1;
    } else if (strncasecmp(pszUrl, kHttps, sizeof kHttps - 1) == 0) {
        parts.bHttps = true;
        parts.nPort = kHttpsPort;
        hostBegin = pszUrl + sizeof kHttps - 1;
    } else {
        return false;
    }
    const char* pathBegin = std::strchr(hostBegin, '/');
    const char* end = pathBegin ? pathBegin : hostBegin + std::strlen(hostBegin);
    const char* hostEnd = end;
    if (const char* colon = static_cast<const char*>(
            std::memchr(hostBegin, ':', static_cast<std::size_t>(end - hostBegin)))) {
        hostEnd = colon;
        const std::size_t portLength = static_cast<std::size_t>(end - colon - 1);
        if (portLength > 0) {
            parts.nPort = ReadPort(colon + 1, portLength);
            if (parts.nPort == 0)
                return false;
        }
    }
    const std::size_t hostLength = static_cast<std::size_t>(hostEnd - hostBegin);
    if (hostLength == 0 || hostLength > kMaxUrlHost)
        return false;
    const char* pathText = pathBegin ? pathBegin : "/";
    if (std::strlen(pathText) > kMaxUrlPath)
        return false;
    parts.host.assign(hostBegin, hostLength);
    parts.path = pathText;
    return true;
}

bool SplitHostPort(std::string& host, unsigned nDefault, unsigned* pPort) {
    if (host.empty())
        return false;
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos) {
        *pPort = nDefault;
        return true;
    }
    const unsigned port = ReadPort(host.data() + colon + 1, host.size() - colon - 1);
    if (port == 0 || colon == 0)
        return false;
    // Host is cut only after each check has passed: "qw.host:27500" has its colon at 7 and becomes
    // "qw.host" with port 27500, while ":27500" is refused untouched.
    host.resize(colon);
    *pPort = port;
    return true;
}
