// Reading the qw:// links of the web pages, and refusing every other text.
#include "servers/QwLink.h"

#include <gtest/gtest.h>

TEST(QwLink, TheThreeActionsAreRead) {
    struct Case {
        const char* text;
        WayIn way;
        const char* host;
        unsigned port;
        const char* stream;
    };
    const Case cases[] = {
        {"qw://qw.example.org:27500/", WayIn::Join, "qw.example.org", 27500, ""},
        {"qw://127.0.0.1:28501", WayIn::Join, "127.0.0.1", 28501, ""},
        {"QW://Host-1.example:1/observe", WayIn::Spectate, "Host-1.example", 1, ""},
        {"qw://h:27500/observe/", WayIn::Spectate, "h", 27500, ""},
        {"qw://2@qtv.example.org:28000/qtvplay", WayIn::WatchQtv, "qtv.example.org", 28000,
         "2@qtv.example.org:28000"},
        {"qw://[::1]:27500/", WayIn::Join, "[::1]", 27500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QwLink link;
        ASSERT_TRUE(ParseQwLink(c.text, &link));
        EXPECT_EQ(link.way, c.way);
        EXPECT_EQ(link.host, c.host);
        EXPECT_EQ(link.port, c.port);
        EXPECT_EQ(link.stream, c.stream);
    }
}

TEST(QwLink, AnythingButAHostAPortAndAKnownActionIsRefused) {
    const char* const refused[] = {
        "",
        "qw://",
        "http://host:27500/",
        "qw:host:27500",
        "qw://host/",   // no port
        "qw://host:/",  // an empty one
        "qw://host:0/", // out of range
        "qw://host:65536/",
        "qw://host:+27500/",
        "qw://host:27500/join",        // no such action
        "qw://host:27500/observe?x=1", // a query
        "qw://host:27500/#top",        // a fragment
        "qw://host:27500//",
        "qw://user@host:27500/", // a user where no stream's id can be
        "qw://2@host:27500/",
        "qw://x@host:27500/qtvplay", // an id is digits
        "qw://host:27500/qtvplay",   // a stream needs its id
        "qw://ho st:27500/",
        "qw://host;quit:27500/",
        "qw://-host:27500/",
        "qw://[::1;]:27500/",
        "qw://[::1:27500/",
        "qw://h\xc3\xa9:27500/",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        QwLink link;
        link.host = "kept";
        EXPECT_FALSE(ParseQwLink(text, &link));
        EXPECT_EQ(link.host, "kept");
    }
    // One line, whatever the link held.
    EXPECT_EQ(RefusedLinkText("qw://a\nb").find('\n'), std::string::npos);
}
