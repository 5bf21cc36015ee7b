// The finger and HTTP sources: their requests, their labels, the addresses
// they refuse and the order in which they are read.
#include "app/FetchSources.h"
#include "sources/ListSources.h"
#include "tests/common/ViewsTest.h"
#include "tests/sources/source_drive.h"
#include "tools/fixtures/TextServer.h"

namespace {

using fixtures::TextServer;

// Runs one source by itself, or leaves a test to start a whole update run on m_ctx; either way the
// status texts are read back from the views.
class SourcesTest : public ViewsTest {
protected:
    // Each source taken to its end as the update run takes it.
    bool Finger(const char* address) { return Keep(MakeFingerSource(address)); }
    bool Http(const char* url) { return Keep(MakeHttpSource(url)); }
    // The run is used without a null check, so the makers have to return one even for a null or
    // malformed address; the refusal then shows as a false result. The text is copied because the
    // run is a temporary of the caller and ends with the call.
    bool Keep(const std::unique_ptr<CSourceRun>& run) {
        const bool bFetched = DriveSource(m_views, run, &m_ctx.bStop);
        m_text = run->Text();
        return bFetched;
    }
    // Holds the text of the latest fetch only, a failed one included.
    std::string m_text;
};

TEST_F(SourcesTest, FingerSendsTheUserPartAndLabelsWithTheWholeAddress) {
    TextServer finger("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok());
    finger.SetReply("127.0.3.70\n");
    const std::string host = "@127.0.0.1:" + std::to_string(finger.Port());
    struct FingerCase {
        std::string address;
        const char* request;
    };
    // What stands before the '@' is sent as it is, closed by CR LF. An empty user part therefore
    // sends a bare line end, and the colon in "a:b" belongs to the user, not to a port.
    for (const FingerCase& c : {FingerCase{"Servers" + host, "Servers\r\n"},
                                FingerCase{host, "\r\n"}, FingerCase{"a:b" + host, "a:b\r\n"}}) {
        EXPECT_TRUE(Finger(c.address.c_str())) << c.address;
        ASSERT_FALSE(finger.Requests().empty());
        EXPECT_EQ(finger.Requests().back(), c.request) << c.address;
        EXPECT_EQ(m_text, "127.0.3.70\n");
        // The figure is the number of bytes received: ten characters of address and the newline
        // make 11.
        EXPECT_EQ(Status(), "Receiving " + c.address + " ... 11");
    }
}

TEST_F(SourcesTest, FingerWithoutAPortGoesToPort79) {
    SKIP_UNLESS_ROOT("port 79, the port of a finger address without one");
    // An address of the test's own: port 79 is one for the whole machine.
    const std::string host = TestHost(1);
    TextServer finger(host, 79, 20000);
    ASSERT_TRUE(finger.Ok());
    finger.SetReply("127.0.3.75\n");
    EXPECT_TRUE(Finger(("Servers@" + host).c_str()));
    // Comparing the whole list also checks that the fetch made one request and no more.
    EXPECT_EQ(finger.Requests(), std::vector<std::string>{"Servers\r\n"});
    EXPECT_EQ(Status(), "Receiving Servers@" + host + " ... 11");
}

// The request is a single line ending in LF, with no HTTP version and no headers, so the replies
// need not follow the HTTP form either.
TEST_F(SourcesTest, HttpSendsOneLineToPort80WithoutAPortInTheUrl) {
    SKIP_UNLESS_ROOT("port 80, the port of a URL without one");
    const std::string host = TestHost(1);
    TextServer http(host, 80, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply("HTTP/1.0 200 OK\r\n\r\n127.0.3.71\n");
    // 250 characters with the slash, which is still accepted; MalformedAddressesAreFailedFetches
    // has a path of 251 refused.
    const std::string longPath = "/" + std::string(249, 'p');
    struct HttpCase {
        std::string url;
        std::string request;
    };
    // An empty port after the colon means 80 in a URL, while a finger address that ends in a colon
    // is refused. A URL without a path asks for "/", the query stays in the request, and the
    // scheme may be in capitals.
    const HttpCase cases[] = {
        {"http://" + host + "/list.html", "GET /list.html\n"},
        {"http://" + host + ":/q/list.html?sort=ping", "GET /q/list.html?sort=ping\n"},
        {"http://" + host, "GET /\n"},
        {"HTTP://" + host + "/upper", "GET /upper\n"},
        {"http://" + host + longPath, "GET " + longPath + "\n"},
    };
    for (const HttpCase& c : cases) {
        EXPECT_TRUE(Http(c.url.c_str())) << c.url;
        ASSERT_FALSE(http.Requests().empty());
        EXPECT_EQ(http.Requests().back(), c.request) << c.url;
        // The status line's text is cut to its 255 characters.
        const std::string receiving = ("Receiving " + c.url + " ... ").substr(0, 255);
        // Only the start is compared, as the long URL fills the line before the byte count is
        // reached.
        EXPECT_EQ(Status().substr(0, receiving.size()), receiving);
    }
    // One connection for each of the five URLs.
    EXPECT_EQ(http.Connections(), 5);
}

TEST_F(SourcesTest, MalformedAddressesAreFailedFetches) {
    // Every address names the listening port, so one that were fetched after
    // all would show as a connection.
    TextServer server("127.0.0.1", 0, 20000);
    ASSERT_TRUE(server.Ok());
    const std::string port = std::to_string(server.Port());
    const std::string host = "127.0.0.1:" + port;
    // 256 characters: cut to the 255 of the working copy it would end in the
    // listening port.
    const std::string tail = "@" + host + "0";
    // The filler is worked out from the tail, so the address has 256 characters however many
    // digits the port has. Losing the last one would drop the added "0" and leave the port that
    // listens.
    const std::string tooLongFinger = std::string(256 - tail.size(), 'u') + tail;
    const std::string tooLongPath = "http://" + host + "/" + std::string(250, 'p');
    // In turn: nothing at all, a user without '@', a host without '@', both run together, an '@'
    // with no host, a port with no host, and one character too many.
    for (const std::string& address :
         {std::string(""), std::string("Servers"), host, "Servers" + host, std::string("Servers@"),
          "Servers@:" + port, tooLongFinger})
        EXPECT_FALSE(Finger(address.c_str())) << address;
    // These lack a scheme, have one that is not HTTP, lack a host in three ways, or have a path
    // one character too long.
    const std::string badUrls[] = {
        "",         host + "/list.html", "ftp://" + host + "/list",
        "http://",  "http:///list.html", "http://:" + port + "/list.html",
        tooLongPath};
    for (const std::string& url : badUrls)
        EXPECT_FALSE(Http(url.c_str())) << url;
    EXPECT_FALSE(Finger(nullptr));
    EXPECT_FALSE(Http(nullptr));
    // A false result could also come from a fetch that was tried and failed; the count of
    // connections tells the two apart.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(SourcesTest, PortsGivenInTheAddressAreUsed) {
    const std::string host = TestHost(80);
    TextServer server(host, 0, 20000);
    ASSERT_TRUE(server.Ok());
    server.SetReply("127.0.3.74\n");
    const std::string port = std::to_string(server.Port());
    const std::string finger = "Servers@" + host + ":" + port;
    const std::string url = "http://" + host + ":" + port + "/q/list.html?sort=ping";
    EXPECT_TRUE(Finger(finger.c_str()));
    EXPECT_EQ(Status(), "Receiving " + finger + " ... 11");
    EXPECT_TRUE(Http(url.c_str()));
    EXPECT_EQ(Status(), "Receiving " + url + " ... 11");
    // The port is used to connect but is not repeated in the GET line.
    const std::vector<std::string> requests = {"Servers\r\n", "GET /q/list.html?sort=ping\n"};
    EXPECT_EQ(server.Requests(), requests);
}

// Only the body of an HTTP reply is a list: a header that names an address
// (a Location, a server's own) is no server. A finger reply is all list.
TEST_F(SourcesTest, AnHttpReplysHeadIsNoList) {
    const std::string host = TestHost(82);
    TextServer server(host, 0, 20000);
    ASSERT_TRUE(server.Ok());
    // The blank line that would end the head is left out here. The first case adds it with its own
    // "\r\n", while the unfinished head and the finger reply use the text as it stands.
    const std::string head = "HTTP/1.1 200 OK\r\nLocation: http://127.0.3.90:8080/\r\n"
                             "X-Origin: 127.0.3.91:27500\r\n";
    struct Case {
        const char* what;
        std::string reply;
        std::string text; // what the scan gets
    };
    const Case cases[] = {
        {"head and body", head + "\r\n127.0.3.92:26000\n", "127.0.3.92:26000\n"},
        {"lines ending in LF alone", "HTTP/1.0 200 OK\nServer: 127.0.3.91:1\n\n127.0.3.92\n",
         "127.0.3.92\n"},
        {"a head that never ends", head, ""},
        {"no status line: all body", "127.0.3.93\nLocation: 127.0.3.94:1\n",
         "127.0.3.93\nLocation: 127.0.3.94:1\n"},
    };
    const std::string url = "http://" + host + ":" + std::to_string(server.Port()) + "/list";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetReply(c.reply);
        // The fetch succeeds even when no body is found, as with the head that never ends: an
        // empty text is not a failure.
        EXPECT_TRUE(Http(url.c_str()));
        EXPECT_EQ(m_text, c.text);
        // The status counts the whole reply, head included. The LF-only case receives 16 + 21 + 1
        // + 11 = 49 bytes, though only the last 11 reach the scan.
        EXPECT_EQ(Status(), "Receiving " + url + " ... " + std::to_string(c.reply.size()));
    }
    server.SetReply(head);
    const std::string finger = "Servers@" + host + ":" + std::to_string(server.Port());
    EXPECT_TRUE(Finger(finger.c_str()));
    EXPECT_EQ(m_text, head) << "a finger reply has no head";
}

TEST_F(SourcesTest, PortsThatAreNoPortsAreMalformedAddresses) {
    for (const char* address :
         {"Servers@127.0.3.81:", "Servers@127.0.3.81:0", "Servers@127.0.3.81:65536",
          "Servers@127.0.3.81:79x", "Servers@:79", "http://127.0.3.81:0/",
          "http://127.0.3.81:65536/", "http://127.0.3.81:8o/", "https://127.0.3.81:-1/"}) {
        // The first letter picks the kind of source, so a finger address added to this list must
        // not begin with 'h'.
        const bool bFetched = address[0] == 'h' ? Http(address) : Finger(address);
        EXPECT_FALSE(bFetched) << address;
        // An address may also fail because nobody answers there. The missing "connecting" shows
        // that it was turned down before any attempt.
        EXPECT_EQ(Status().find("connecting"), std::string::npos) << address;
    }
}

TEST_F(SourcesTest, FingerHostIsAllBehindTheFirstAt) {
    // A host under ".invalid" is never looked up, so this costs nothing.
    EXPECT_FALSE(Finger("user@other@host.invalid"));
    // A split at the last '@' would show "host.invalid" alone.
    EXPECT_EQ(Status(), "other@host.invalid: connecting ...");
}

TEST_F(SourcesTest, SourcesAreReadInTheirOrderAndScannedAtOnce) {
    TextServer finger("127.0.0.1", 0, 20000);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok() && http.Ok());
    finger.SetReply("127.0.3.72\n");
    http.SetReply("127.0.3.73\n127.0.3.72\n");
    const std::string base = "http://127.0.0.1:" + std::to_string(http.Port());
    m_ctx.settings.Finger1 = 1;
    CopyText(m_ctx.settings.UserFing,
             ("Servers@127.0.0.1:" + std::to_string(finger.Port())).c_str());
    m_ctx.settings.Http1 = m_ctx.settings.Http2 = m_ctx.settings.Http3 = 1;
    CopyText(m_ctx.settings.UserHttp1, (base + "/1").c_str());
    CopyText(m_ctx.settings.UserHttp2, (base + "/2").c_str());
    CopyText(m_ctx.settings.UserHttp3, (base + "/3").c_str());
    // The built-in sources are tried too and fail at once.
    m_ctx.settings.Vornak = m_ctx.settings.Ebrisk = m_ctx.settings.Oskrel = m_ctx.settings.Tepik =
        1;
    // In the list before the run, so the end of the test can tell whether it was kept and where
    // new servers go.
    m_ctx.servers.AddServer("127.0.3.79");

    // The results are read straight after this call, which relies on it returning only when the
    // run is over.
    StartUpdateRun(m_ctx);

    EXPECT_NE(Status(), "Aborted!");

    EXPECT_EQ(finger.Requests(), std::vector<std::string>{"Servers\r\n"});
    const std::vector<std::string> gets = {"GET /1\n", "GET /2\n", "GET /3\n"};
    // The three pages are asked in the order of their settings, once each.
    EXPECT_EQ(http.Requests(), gets);
    // The list is not emptied first; each address comes once.
    EXPECT_EQ(m_ctx.servers.GetCount(), 3);
    CServerList::POSITION pos = m_ctx.servers.GetHeadPosition();
    // New servers go in at the head. The finger reply puts .72 before .79, then the first page
    // puts .73 before both; the repeated .72 and the other two pages add nothing. Had HTTP been
    // scanned first, .72 would lead.
    EXPECT_EQ(ServerText(m_ctx.servers.GetNext(pos)->m_addr), "127.0.3.73");
    EXPECT_EQ(ServerText(m_ctx.servers.GetNext(pos)->m_addr), "127.0.3.72");
    EXPECT_EQ(ServerText(m_ctx.servers.GetNext(pos)->m_addr), "127.0.3.79");
}

TEST_F(SourcesTest, AfterAStopNothingIsRead) {
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    // Late, so that only a stop that failed would let it be read.
    http.SetReply({{"127.0.3.76\n", 5000}});
    m_ctx.settings.Vornak = 1;
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/list.html").c_str());
    // Stop once the source has been asked.
    const auto stop = WhenThen([&] { return http.Connections() > 0; }, [&] { RequestStop(m_ctx); });
    // The stop has to be armed before this call, as the whole run takes place inside it.
    StartUpdateRun(m_ctx);
    EXPECT_EQ(Status(), "Aborted!");
    EXPECT_EQ(m_ctx.servers.GetCount(), 0);
    // Both were asked at once and ended by the stop before anything came.
    for (const std::string& status : m_views.m_statuses)
        EXPECT_EQ(status.find("Receiving"), std::string::npos) << status;
}

TEST_F(SourcesTest, ASourceThatSendsNothingCountsAsRead) {
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    // The connection is accepted and closed without a byte, which is an empty reply and not a
    // failed connection.
    http.SetAcceptAndClose();
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1,
             ("http://127.0.0.1:" + std::to_string(http.Port()) + "/empty").c_str());
    StartUpdateRun(m_ctx);
    EXPECT_TRUE(HasStatus("No servers were found!")) << "read, and nothing in it";
    EXPECT_EQ(m_ctx.servers.GetCount(), 0);
    // An empty reply is not asked for again.
    EXPECT_EQ(http.Connections(), 1);
}

TEST_F(SourcesTest, NoSourceEnabledReadsNothing) {
    m_ctx.servers.AddServer("127.0.3.77");
    // A known text beforehand, so that the message checked below must come from the run itself.
    ShowStatus(m_ctx, "before");
    StartUpdateRun(m_ctx);
    EXPECT_EQ(m_ctx.servers.GetCount(), 1) << "the list is kept";
    EXPECT_EQ(Status(), "No list source is enabled. Choose one in Configure.");
}

} // namespace
