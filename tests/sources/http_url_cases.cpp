// The URL and finger host splitting of the list sources: what each part
// becomes, and the lengths at which a host or path is refused.
#include "sources/HttpUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row is parsed into a fresh UrlParts, so no part can be left over from the row before. A
// missing port takes the scheme's, 80 or 443, and a missing path becomes "/".
TEST(HttpUrl, UrlsSplitIntoTheirPartsWithinTheirBounds) {
    // 255 bytes is the longest host taken; the row that adds one more h makes 256 and must be
    // refused.
    const std::string longHost(255, 'h');
    // The slash counts towards the bound: 1 + 249 makes 250 bytes, the longest path taken, and the
    // row with one more p has 251.
    const std::string longPath = "/" + std::string(249, 'p');
    struct Case {
        const char* name;
        std::string url;
        bool bOk;
        // The defaults let a refused row end after bOk, since its parts are not compared.
        bool bHttps = false;
        std::string host = "";
        unsigned port = 0;
        std::string path = "";
    };
    const Case cases[] = {
        {"a plain URL", "http://list.invalid/q?x=1", true, false, "list.invalid", 80, "/q?x=1"},
        {"the scheme in any case, no path", "HTTPS://list.invalid", true, true, "list.invalid", 443,
         "/"},
        {"a port of its own", "https://list.invalid:8443/r", true, true, "list.invalid", 8443,
         "/r"},
        {"an empty port is the scheme's", "http://list.invalid:/r", true, false, "list.invalid", 80,
         "/r"},
        {"port 0", "http://list.invalid:0/", false},
        {"a port beyond 65535", "http://list.invalid:65536/", false},
        {"no host", "http:///list", false},
        {"another scheme", "ftp://list.invalid/", false},
        {"the longest host", "http://" + longHost + "/", true, false, longHost, 80, "/"},
        {"a host a byte longer", "http://" + longHost + "h/", false},
        {"the longest path", "https://list.invalid" + longPath, true, true, "list.invalid", 443,
         longPath},
        {"a path a byte longer", "https://list.invalid" + longPath + "p", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UrlParts parts;
        const bool bOk = ParseUrl(c.url.c_str(), parts);
        EXPECT_EQ(bOk, c.bOk);
        // Parts are compared only where parsing was expected to succeed and did. A mismatch has
        // already been reported by the line above, and going on would only add misleading
        // failures.
        if (!bOk || !c.bOk)
            continue;
        EXPECT_EQ(parts.bHttps, c.bHttps);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.nPort, c.port);
        EXPECT_EQ(parts.path, c.path);
    }
}

TEST(HttpUrl, AFingerHostLosesItsPortOnlyWhenItIsOne) {
    struct Case {
        const char* text;
        bool bOk;
        const char* host; // after the call
        unsigned port;
    };
    // The split is at the last colon, so "a:b:7979" leaves "a:b". A refused text stays whole:
    // "quake.invalid:x" keeps its ":x".
    const Case cases[] = {
        {"quake.invalid", true, "quake.invalid", 79},
        {"quake.invalid:7979", true, "quake.invalid", 7979},
        {"a:b:7979", true, "a:b", 7979},
        {"quake.invalid:0", false, "quake.invalid:0", 0},
        {"quake.invalid:x", false, "quake.invalid:x", 0},
        {":7979", false, ":7979", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host = c.text;
        // Starting from 0 shows that a refused text does not get the default of 79 either.
        unsigned port = 0;
        EXPECT_EQ(SplitHostPort(host, 79, &port), c.bOk);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

} // namespace
