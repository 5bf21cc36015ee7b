/*
 * Splits URL and host text into fixed-size parts. ParseUrl sets the scheme's own port first and
 * lets an explicit one replace it, while SplitHostPort edits the caller's text in place. Both read
 * ports through ReadPort, where 0 stands for failure.
 */
#include "sources/HttpUrl.h"

#include "platform/os/BoundedText.h"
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

// Fills parts as it goes, so after a false return they may hold a mix of old and new values.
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
    // The search stops at the path, so a colon in the path is not taken for a port: host:8080/a:b
    // gives port 8080 and path /a:b.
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
    if (hostLength == 0 || hostLength >= sizeof parts.szHost)
        return false;
    std::memcpy(parts.szHost, hostBegin, hostLength);
    parts.szHost[hostLength] = '\0';
    const char* pathText = pathBegin ? pathBegin : "/";
    // The path keeps its query and fits up to 250 characters.
    if (std::strlen(pathText) >= sizeof parts.szPath)
        return false;
    CopyText(parts.szPath, pathText);
    return true;
}

bool SplitHostPort(char* pszHost, unsigned nDefault, unsigned* pPort) {
    if (!pszHost || !*pszHost)
        return false;
    char* colon = std::strrchr(pszHost, ':');
    if (!colon) {
        *pPort = nDefault;
        return true;
    }
    const unsigned port = ReadPort(colon + 1, std::strlen(colon + 1));
    // The text is cut only after both tests pass, so a false return leaves pszHost and *pPort as
    // they were. ":79" fails for want of a host.
    if (port == 0 || colon == pszHost)
        return false;
    *colon = '\0';
    *pPort = port;
    return true;
}
