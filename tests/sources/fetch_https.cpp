// HTTPS list sources against a loopback TLS server with certificates from a
// CA the test makes: what is trusted and what is refused, the reply forms
// (length, chunked, until close), redirects, the URL's port, the idle limit
// and Stop.
#include "platform/os/Clock.h"
#include "platform/os/PollWait.h"
#include "sources/HttpsSource.h"
#include "sources/HubServers.h"
#include "sources/ListSources.h"
#include "sources/ListText.h"
#include "tests/common/TestSupport.h"
#include "tests/sources/fetch_window.h"
#include "tests/sources/source_drive.h"
#include "tools/fixtures/TestCertificates.h"
#include "tools/fixtures/TextServer.h"
#include "tools/fixtures/TlsTextServer.h"

#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
using fixtures::TestCa;
using fixtures::TextServer;
using fixtures::TlsTextServer;

// Frames each string as one chunk: its size in hex, CRLF, the data, CRLF. The closing "0" line and
// empty line end the body. Chunked({"abc"}) gives "3\r\nabc\r\n0\r\n\r\n", and 20 bytes get the
// size "14". An empty string in the list would write the size 0 and so end the body early.
std::string Chunked(const std::vector<std::string>& chunks) {
    std::string s;
    char size[16];
    for (const std::string& c : chunks) {
        std::snprintf(size, sizeof size, "%zx", c.size());
        s += std::string(size) + "\r\n" + c + "\r\n";
    }
    return s + "0\r\n\r\n";
}

// Gives each test its own directory and certificate authority, and fetches with options that add
// that authority to the trusted ones. Servers made without naming another authority are therefore
// accepted, as long as the name or address in the URL matches their certificate.
class HttpsFetchTest : public FetchWindowTest {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use m_ca without
    // checking it.
    void SetUp() override {
        FetchWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_ca = std::make_unique<TestCa>(Dir(), "trusted");
        ASSERT_TRUE(m_ca->Ok());
        m_options.pszExtraCaFile = m_ca->CertFile().c_str();
    }
    std::string Dir() const { return m_dir.path().toStdString(); }

    // A server on address with a certificate for the names given.
    std::unique_ptr<TlsTextServer> Server(const std::string& address,
                                          const std::vector<std::string>& dns,
                                          const std::vector<std::string>& ips,
                                          TestCa* ca = nullptr) {
        // The counter gives each certificate a name of its own, even when two authorities issue
        // into the same directory. Without a ca argument the trusted one signs.
        TestCa::Issued issued;
        if (!(ca ? ca : m_ca.get())
                 ->Issue("server" + std::to_string(m_nServers++), dns, ips, &issued))
            return nullptr;
        auto server = std::make_unique<TlsTextServer>(address, issued.certFile, issued.keyFile);
        // A failed issue and a server that did not start both come back as null, which is why the
        // tests assert the pointer before using it.
        return server->Ok() ? std::move(server) : nullptr;
    }
    // The port is read from the running server, so a URL can only be built once the server is up.
    static std::string Url(const std::string& host, const TlsTextServer& server,
                           const std::string& path) {
        return "https://" + host + ":" + std::to_string(server.Port()) + path;
    }
    // Drives a new source to its end with the current m_options, so a test may change them between
    // two fetches. The text is kept after a failure too, which lets tests check that nothing of a
    // refused reply got through.
    bool Fetch(const std::string& url) {
        const std::unique_ptr<CSourceRun> run = MakeHttpSource(url.c_str(), m_options);
        const bool bFetched = DriveSource(m_views, run, &m_ctx.bStop);
        m_text = run->Text();
        return bFetched;
    }
    const std::string& Text() const { return m_text; }

    // Declared before m_ca and so destroyed after it: the directory outlives the authority that
    // works in it.
    QTemporaryDir m_dir;
    std::unique_ptr<TestCa> m_ca;
    SourceOptions m_options;
    std::string m_text;
    int m_nServers = 0;
};
} // namespace

// The hub's list, far past a text list's size, read whole over HTTPS when
// the source keeps that much, and cut (no JSON left) when it does not.
TEST_F(HttpsFetchTest, TheHubsJsonListIsReadWholeWithItsOwnBound) {
    auto server = Server("127.0.4.1", {}, {"127.0.4.1"});
    ASSERT_TRUE(server);
    // Elements as the hub publishes them: address, settings, clients, geo
    // and extra_info with the QTV stream.
    std::string json = "[";
    constexpr int kServers = 1000;
    for (int i = 0; i < kServers; ++i) {
        const std::string host =
            "10.7." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
        json += std::string(i ? "," : "") + "{\"address\":\"" + host +
                ":27500\",\"settings\":{\"*version\":\"MVDSV 0.36\",\"hostname\":\"server " +
                std::to_string(i) +
                "\"},\"clients\":[{\"name\":\"p\",\"team\":\"red\",\"frags\":3,\"ping\":25,"
                "\"time\":4,\"is_bot\":false}],\"geo\":{\"cc\":\"SE\",\"country\":\"Sweden\","
                "\"region\":\"Europe\"},\"extra_info\":{\"qtv_stream\":{\"url\":\"" +
                std::to_string(i + 1) + "@" + host + ":28000\"}}}";
    }
    json += "]";
    // Without this the first fetch would not be cut, and the two bounds could not be told apart.
    ASSERT_GT(json.size(), kListTextLimit);
    server->SetReply(
        "/v2/servers",
        {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(json.size()) + "\r\n\r\n" + json,
          0}});
    const std::string url = Url("127.0.4.1", *server, "/v2/servers");
    std::vector<HubServer> servers;
    std::string reason;
    // A text list's bound cuts it short.
    ASSERT_TRUE(Fetch(url));
    // Reaching the bound is no failure: the fetch succeeds with a shortened text, and only the
    // JSON reader notices that the end is gone.
    EXPECT_EQ(Text().size(), kListTextLimit);
    EXPECT_FALSE(ReadHubServers(Text(), servers, reason));
    m_options.nMaxTextBytes = HubLimits{}.nMaxBytes;
    ASSERT_TRUE(Fetch(url));
    EXPECT_EQ(Text(), json);
    ASSERT_TRUE(ReadHubServers(Text(), servers, reason)) << reason;
    // Fatal, because the lines below index the last element.
    ASSERT_EQ(servers.size(), static_cast<std::size_t>(kServers));
    EXPECT_EQ(servers[999].host, "10.7.3.250");
    EXPECT_EQ(servers[999].port, 27500);
    EXPECT_EQ(servers[999].country, "SE");
    // Stream ids were written as i + 1, so the element at 999 carries 1000.
    EXPECT_EQ(servers[999].qtvStream, "1000@10.7.3.250:28000");
}

TEST_F(HttpsFetchTest, TheBodyOfEachReplyFormIsWhatIsScanned) {
    auto server = Server("127.0.4.1", {}, {"127.0.4.1"});
    ASSERT_TRUE(server);
    const std::string list = "# FTE master list\n10.1.2.3:27500 \\hostname\\One\n10.1.2.4:27500 "
                             "\\hostname\\Two\n";
    struct ReplyCase {
        const char* name;
        std::vector<TlsTextServer::Piece> reply;
    };
    const std::string lengthHead =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(list.size()) + "\r\n\r\n";
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Three chunks of 20 bytes, 1 byte and the rest, so the text begins "14\r\n" and the second
    // size is a single digit.
    const std::string chunked = Chunked({list.substr(0, 20), list.substr(20, 1), list.substr(21)});
    // The second number of a piece is its delay in ms. In the row cut inside sizes, the first
    // piece ends with "14\r", before the LF. The next 24 characters are that LF, the 20 data
    // bytes, CRLF and the "1" of the second size, so the last piece starts at that size's own
    // CRLF. In the trailer row the final CRLF is taken off the framing, which leaves "0\r\n" for
    // the trailer line to follow.
    const ReplyCase cases[] = {
        {"length given", {{lengthHead + list, 0}}},
        // More than the length must not reach the text.
        {"length given, more sent", {{lengthHead + list + "10.9.9.9 extra\n", 0}}},
        {"until the close, LF line ends", {{"HTTP/1.0 200 OK\nServer: x\n\n" + list, 0}}},
        {"chunked, head and body apart", {{chunkedHead, 0}, {chunked, 40}}},
        {"chunked, cut inside sizes and line ends",
         {{chunkedHead + chunked.substr(0, 3), 0},
          {chunked.substr(3, 24), 40},
          {chunked.substr(27), 40}}},
        {"chunked with an extension and a trailer",
         {{chunkedHead + "5;name=v\r\n" + list.substr(0, 5) + "\r\n" +
               Chunked({list.substr(5)}).substr(0, Chunked({list.substr(5)}).size() - 2) +
               "Trailer: 1\r\n\r\n",
           0}}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from the address of c, which works only while c is a reference into
        // cases. A path per row keeps the replies apart, and makes /raw/0 the first request
        // checked below.
        const std::string path = "/raw/" + std::to_string(&c - cases);
        server->SetReply(path, c.reply);
        const std::string url = Url("127.0.4.1", *server, path);
        EXPECT_TRUE(Fetch(url));
        EXPECT_EQ(Text(), list) << "exactly the body, nothing beyond";
        // The count in the status is that of the body; sizes, extensions and trailers are not part
        // of it.
        EXPECT_EQ(Status(), "Receiving " + url + " ... " + std::to_string(list.size()));
    }
    // Each request: HTTP/1.1, the host with the URL's port, and a close.
    ASSERT_EQ(server->Requests().size(), std::size(cases));
    const std::string head = server->Requests()[0];
    // rfind with position 0 tests whether the head begins with this text.
    EXPECT_EQ(head.rfind("GET /raw/0 HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nHost: 127.0.4.1:" + std::to_string(server->Port()) + "\r\n"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find("\r\nConnection: close\r\n"), std::string::npos) << head;
}

TEST_F(HttpsFetchTest, ANameIsCheckedAgainstTheCertificateAndSentAsSni) {
    SKIP_UNLESS_LOCALHOST_RESOLVES();
    // localhost is the one name the test runner's guard lets through.
    auto server = Server("127.0.0.1", {"localhost"}, {});
    ASSERT_TRUE(server);
    server->SetReply("/list", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n10.1.2.3\n");
    EXPECT_TRUE(Fetch(Url("localhost", *server, "/list")));
    EXPECT_EQ(Text(), "10.1.2.3\n");
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_NE(server->Requests()[0].find("\r\nHost: localhost:"), std::string::npos);
}

TEST_F(HttpsFetchTest, CertificatesThatDoNotPassFailWithTheReason) {
    // Works in the same directory as the trusted authority but is never put into m_options.
    TestCa stranger(Dir(), "stranger");
    ASSERT_TRUE(stranger.Ok());
    auto unknownCa = Server("127.0.4.2", {"localhost"}, {"127.0.4.2"}, &stranger);
    auto otherAddress = Server("127.0.4.3", {"localhost"}, {"127.0.4.99"});
    auto otherName = Server("127.0.0.1", {"list.example"}, {"127.0.0.1"});
    ASSERT_TRUE(unknownCa && otherAddress && otherName);
    struct RefusalCase {
        const char* host;
        TlsTextServer* server;
        const char* status;
    };
    const RefusalCase cases[] = {
        {"127.0.4.2", unknownCa.get(),
         "127.0.4.2: certificate not trusted (unable to get local issuer certificate)"},
        {"127.0.4.3", otherAddress.get(),
         "127.0.4.3: certificate not trusted (IP address mismatch)"},
        {"localhost", otherName.get(), "localhost: certificate not trusted (hostname mismatch)"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.host);
        // The name mismatch needs a name this machine resolves.
        if (std::string(c.host) == "localhost" && !LocalhostResolves())
            continue;
        // A good list stands ready on each server, so an empty text below cannot come from a
        // server with nothing to send.
        c.server->SetReply("/list", "HTTP/1.1 200 OK\r\n\r\n10.1.2.3\n");
        EXPECT_FALSE(Fetch(Url(c.host, *c.server, "/list")));
        EXPECT_EQ(Status(), c.status);
        // One connection means the refusal is final: there is no second try.
        EXPECT_EQ(c.server->Connections(), 1);
        EXPECT_TRUE(c.server->Requests().empty()) << "nothing is asked of a server not trusted";
        EXPECT_EQ(Text(), "") << "nothing of a refused server reaches the text";
    }
}

TEST_F(HttpsFetchTest, TheProgramTrustsOnlyTheSystemsCertificates) {
    // A user source is made without options, so no CA of its own is added.
    auto server = Server("127.0.4.4", {}, {"127.0.4.4"});
    ASSERT_TRUE(server);
    server->SetReply("/list", "HTTP/1.1 200 OK\r\n\r\n10.1.2.3\n");
    // The server's certificate is signed by m_ca and would pass in Fetch(). Leaving out m_options
    // is the only difference, and it must be enough to refuse it.
    EXPECT_FALSE(DriveSource(m_views, MakeHttpSource(Url("127.0.4.4", *server, "/list").c_str()),
                             &m_ctx.bStop));
    EXPECT_EQ(Status(),
              "127.0.4.4: certificate not trusted (unable to get local issuer certificate)");
}

TEST_F(HttpsFetchTest, RedirectsAreFollowedThreeTimesOverTlsOnly) {
    auto first = Server("127.0.4.5", {}, {"127.0.4.5"});
    auto second = Server("127.0.4.6", {}, {"127.0.4.6"});
    TextServer plain("127.0.4.7", 0);
    ASSERT_TRUE(first && second && plain.Ok());
    const std::string secondList = Url("127.0.4.6", *second, "/lists/final");
    // A relative target is resolved against the directory of /a/start, and the part from "#" on is
    // not sent: the next request is for /a/next?x=1.
    first->SetReply("/a/start", "HTTP/1.1 302 Found\r\nLocation: next?x=1#top\r\n\r\n");
    first->SetReply("/a/next?x=1", "HTTP/1.1 301 Moved\r\nLocation: " + secondList +
                                       "\r\nContent-Length: 0\r\n\r\n");
    // A target beginning with "/" stays on the host that sent it. The path so far is start, next,
    // final, real: three redirects, just within the limit.
    second->SetReply("/lists/final", "HTTP/1.1 307 Temporary\r\nLocation: /lists/real\r\n\r\n");
    second->SetReply("/lists/real", "HTTP/1.1 200 OK\r\n\r\n10.1.2.5\n");
    const std::string start = Url("127.0.4.5", *first, "/a/start");
    EXPECT_TRUE(Fetch(start));
    EXPECT_EQ(Text(), "10.1.2.5\n");
    EXPECT_EQ(Status(), "Receiving " + start + " ... 9") << "the label stays the source's URL";
    // The second server was asked for /lists/final and /lists/real.
    ASSERT_EQ(second->Requests().size(), 2u);
    EXPECT_NE(second->Requests()[0].find("Host: 127.0.4.6:" + std::to_string(second->Port())),
              std::string::npos);

    // One more hop is one too many.
    second->SetReply("/lists/real", "HTTP/1.1 308 Again\r\nLocation: /lists/beyond\r\n\r\n");
    second->SetReply("/lists/beyond", "HTTP/1.1 200 OK\r\n\r\n10.1.2.6\n");
    EXPECT_FALSE(Fetch(start));
    EXPECT_EQ(Status(), "127.0.4.6: too many redirects");
    // Two requests from the first fetch and two from this one. /lists/beyond would have been the
    // fifth, so the limit acts before the fourth redirect is followed.
    EXPECT_EQ(second->Requests().size(), 4u);

    // A list asked for over TLS is not taken in the clear.
    plain.SetReply("HTTP/1.0 200 OK\r\n\r\n10.1.2.7\n");
    first->SetReply("/a/start", "HTTP/1.1 302 Found\r\nLocation: http://127.0.4.7:" +
                                    std::to_string(plain.Port()) + "/\r\n\r\n");
    EXPECT_FALSE(Fetch(start));
    EXPECT_EQ(Status(), "127.0.4.5: redirect to http:// refused");
    // The refusal comes from the Location line alone, before any connection to the plain server.
    EXPECT_EQ(plain.Connections(), 0);
}

TEST_F(HttpsFetchTest, RepliesOtherThanSuccessAreFailedSources) {
    auto server = Server("127.0.4.8", {}, {"127.0.4.8"});
    ASSERT_TRUE(server);
    // The error reply carries a usable address on purpose: the status code has to fail the source
    // whatever the body holds.
    server->SetReply("/gone", "HTTP/1.1 410 Gone\r\nContent-Length: 9\r\n\r\n10.1.2.3\n");
    server->SetReply("/odd", "SSH-2.0-OpenSSH\r\n\r\n10.1.2.3\n");
    // The chunk's 9 bytes are complete, but an "X" stands where its CRLF must be. The data alone
    // being whole does not make the reply good.
    server->SetReply("/cut",
                     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n10.1.2.3\nX");
    struct FailCase {
        const char* path;
        const char* status;
    };
    // No reply is set for /nowhere; the 404 is the fixture's own answer.
    for (const FailCase& c :
         {FailCase{"/gone", "127.0.4.8: HTTP 410"}, FailCase{"/nowhere", "127.0.4.8: HTTP 404"},
          FailCase{"/odd", "127.0.4.8: malformed HTTP reply"},
          FailCase{"/cut", "127.0.4.8: malformed chunked reply"}}) {
        EXPECT_FALSE(Fetch(Url("127.0.4.8", *server, c.path))) << c.path;
        EXPECT_EQ(Status(), c.status);
    }
}

TEST_F(HttpsFetchTest, AFullBufferStopsReadingWithoutWaitingForTheRest) {
    auto server = Server("127.0.4.9", {}, {"127.0.4.9"});
    ASSERT_TRUE(server);
    const std::string body(70000, 'x');
    // 66,000 is 101d0 in hex, so the size line takes 7 characters and the data ends at 66,007.
    // Cutting at 66,010 leaves CRLF and the "0" but not the end of the body. The fetch can
    // therefore finish in time only because the text is full.
    server->SetReply("/big", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                   Chunked({body.substr(0, 66000)}).substr(0, 66010),
                               0},
                              {"ignored", 5000}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Fetch(Url("127.0.4.9", *server, "/big")));
    // The bound must stay below the 5,000 ms delay of the second piece, or a fetch that waited for
    // it would pass too.
    EXPECT_LT(MsSince(start), 4000) << "waited for the piece due after 5 s";
    EXPECT_EQ(Text(), body.substr(0, kListTextLimit));
}

TEST_F(HttpsFetchTest, AWaitWithoutDataEndsTheFetchAfterTheIdleLimit) {
    // Applies to the fetches below, as Fetch() hands over m_options each time. The holds of 5,000
    // ms are far longer, so a silent server cannot answer before the limit.
    m_options.nIdleLimitMs = 300;
    auto silent = Server("127.0.4.10", {}, {"127.0.4.10"});
    auto slow = Server("127.0.4.11", {}, {"127.0.4.11"});
    TextServer noTls("127.0.4.12", 0);
    ASSERT_TRUE(silent && slow && noTls.Ok());
    silent->SetHold(5000);
    noTls.SetHold(5000);
    // Each gap is below the limit though the whole reply takes longer.
    slow->SetReply("/list", {{"HTTP/1.1 200 OK\r\n\r\n", 0},
                             {"10.1.2.3\n", 200},
                             {"10.1.2.4\n", 200},
                             {"10.1.2.5\n", 200}});
    struct IdleCase {
        std::string url;
        bool bFetched;
        const char* status;
    };
    // The plain server never answers the TLS greeting, so its row shows that the limit covers the
    // handshake as well. The slow server needs about 600 ms in all, twice the limit, and passes
    // because arriving data restarts the wait. Its row must stay last: the check after the loop
    // reads the text of the latest fetch.
    const IdleCase cases[] = {
        {Url("127.0.4.10", *silent, "/list"), false, "127.0.4.10: no data for 300 ms"},
        {"https://127.0.4.12:" + std::to_string(noTls.Port()) + "/list", false,
         "127.0.4.12: no data for 300 ms"},
        {Url("127.0.4.11", *slow, "/list"), true, nullptr},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.url);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch(c.url), c.bFetched);
        EXPECT_LT(MsSince(start), 3000);
        if (c.status) {
            EXPECT_EQ(Status(), c.status);
        }
    }
    EXPECT_EQ(Text(), "10.1.2.3\n10.1.2.4\n10.1.2.5\n");
}

TEST_F(HttpsFetchTest, StopDuringTheHandshakeEndsItAtOnce) {
    TextServer noTls("127.0.4.13", 0);
    ASSERT_TRUE(noTls.Ok());
    noTls.SetHold(5000);
    BeginRun();
    // Set before the fetch because Fetch() returns only when the source has ended; the timer fires
    // while the source is being driven. 200 ms leaves time to connect and get into the handshake.
    QTimer::singleShot(200, [this] { PressStop(); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Fetch("https://127.0.4.13:" + std::to_string(noTls.Port()) + "/list"));
    EXPECT_LT(MsSince(start), 1500) << "the handshake waited on after Stop";
    // Stop puts no failure message of its own over the last status.
    EXPECT_EQ(Status(), "127.0.4.13: connecting ...");
}

// A chunked reply whose framing never ends fails at the framing's bound,
// with the peer still sending: it neither reads without end nor waits.
TEST_F(HttpsFetchTest, AChunkedReplyWhoseFramingNeverEndsFails) {
    auto server = Server("127.0.4.14", {}, {"127.0.4.14"});
    ASSERT_TRUE(server);
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The size line opens an extension with "1;" and then only grows, so the line end that would
    // start the data never comes.
    server->SetEndless("/size", head + "1;", std::string(512, 'e'), 1);
    // Here the data and the closing "0" chunk are complete, but trailer lines follow without the
    // empty line that would end them. Having the whole text already does not turn this into a
    // success.
    server->SetEndless("/trailer", head + "4\r\n10.1\r\n0\r\n", "X-T: y\r\n", 1);
    for (const char* path : {"/size", "/trailer"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Fetch(Url("127.0.4.14", *server, path)));
        EXPECT_EQ(Status(), "127.0.4.14: malformed chunked reply");
    }
}

// A source whose bytes are always ready hands the turn back after a
// bounded amount of them, so its driver sees Stop and serves the window.
TEST_F(HttpsFetchTest, ASourceWithDataAlwaysReadyHandsBackEachTurn) {
    auto server = Server("127.0.4.15", {}, {"127.0.4.15"});
    ASSERT_TRUE(server);
    // One-byte chunks: six bytes read for each byte of the text.
    std::string body;
    for (std::size_t i = 0; i < kListTextLimit; ++i)
        body += "1\r\nx\r\n";
    server->SetReply("/dense",
                     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + body + "0\r\n\r\n");
    // Driven by hand instead of through DriveSource, because the test has to look at the source
    // after each single turn.
    const std::unique_ptr<CSourceRun> run =
        MakeHttpSource(Url("127.0.4.15", *server, "/dense").c_str(), m_options);
    // Never advanced, so no time limit can end the source; only its data can.
    CManualClock clock;
    std::size_t last = 0;
    std::size_t largest = 0;
    int turnsWithData = 0;
    // The cap turns a source that stops making progress into a failed assertion below rather than
    // an endless loop.
    for (int turns = 0; !run->Finished() && turns < 5000; ++turns) {
        Ready ready;
        PollWaits(run->Fds(), 100, ready);
        run->Process(ready, clock.Now());
        for (const std::string& text : run->TakeStatuses()) {
            const std::size_t at = text.rfind(" ... ");
            // Other messages, such as those about connecting, carry no byte count and are passed
            // over.
            if (text.rfind("Receiving ", 0) != 0 || at == std::string::npos)
                continue;
            // The 5 skips " ... ", and the number behind it is the size of the text so far. Its
            // growth since the last such status is what the source took in between handing back.
            const std::size_t size = std::stoul(text.substr(at + 5));
            largest = std::max(largest, size - last);
            last = size;
            ++turnsWithData;
        }
    }
    ASSERT_TRUE(run->Fetched());
    EXPECT_EQ(run->Text(), std::string(kListTextLimit, 'x'));
    // 64 KB read at most per turn: at most a sixth of that in the text.
    EXPECT_LE(largest, 65536u / 6 + 1);
    // Guards the check above against passing on too few statuses: with steps of at most 10,923
    // bytes the text has to arrive in several parts.
    EXPECT_GE(turnsWithData, 6);
}
