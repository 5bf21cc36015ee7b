// The update run against loopback list services and fake Quake servers.
#include "tests/common/ViewsTest.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/TextServer.h"

#include <algorithm>

namespace {

using fixtures::FakeQuakeServer;
using fixtures::TextServer;

class UpdateRunTest : public ViewsTest {
protected:
    // The part before the "@" is what the finger service is sent as its request, so the tests can
    // check for "Servers" on the wire.
    static std::string FingerAddress(const TextServer& server) {
        return "Servers@127.0.0.1:" + std::to_string(server.Port());
    }
    // The path is put straight after the port, so it must begin with a slash.
    static std::string Url(const TextServer& server, const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
};

TEST_F(UpdateRunTest, GathersProbesAndShowsTheUserSources) {
    const std::string a1 = TestHost(1), a2 = TestHost(2), a3 = TestHost(3);
    TextServer finger("127.0.0.1", 0, 20000);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok() && http.Ok());
    // The two sources give four entries for three servers, since a1 is in both. It has no port in
    // either, while a2 names 26000.
    finger.SetReply("Quake servers\r\n" + a1 + "  Alpha  e1m1\r\n" + a2 + ":26000 Beta\r\n");
    http.SetReply("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                  "<tr><td>" +
                  a3 + "</td></tr>\n<tr><td>" + a1 + "</td></tr>\n");
    // The fakes listen on 26000 because an entry without a port is asked there.
    FakeQuakeServer alpha(a1, 26000, 20000);
    FakeQuakeServer beta(a2, 26000, 20000);
    FakeQuakeServer silent(a3, 26000, 20000);
    ASSERT_TRUE(alpha.Ok() && beta.Ok() && silent.Ok());
    alpha.SetReply("Alpha", "e1m1", 3, 8);
    beta.SetReply("Beta", "dm4", 8, 8);
    silent.SetSilent();

    m_ctx.settings.Finger1 = 1;
    CopyText(m_ctx.settings.UserFing, FingerAddress(finger).c_str());
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1, Url(http, "/list.html").c_str());
    StartUpdateRun(m_ctx);

    // Each source is asked exactly once. The page is requested with a bare GET line that names no
    // HTTP version, though the reply comes with a status line and headers.
    EXPECT_EQ(finger.Requests(), std::vector<std::string>{"Servers\r\n"});
    EXPECT_EQ(http.Requests(), std::vector<std::string>{"GET /list.html\n"});
    // Four entries less the repeated a1 make three records.
    ASSERT_EQ(m_ctx.servers.GetCount(), 3);
    for (const std::string& a : {a1, a2, a3})
        EXPECT_NE(m_ctx.servers.FindServer(a.c_str()), nullptr) << a;

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The lines start with the ping, so comparing them as plain text also checks that the list is
    // ordered by it.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    const int ia = LineOf(a1);
    const int ic = LineOf(a3);
    // LineOf gives -1 for an address that has no line. Without these checks the casts below would
    // turn that into a huge index.
    ASSERT_GE(ia, 0);
    ASSERT_GE(ic, 0);
    const std::string& a = lines[static_cast<std::size_t>(ia)];
    EXPECT_NE(a.find("Alpha"), std::string::npos) << a;
    EXPECT_NE(a.find("e1m1"), std::string::npos) << a;
    EXPECT_NE(a.find(" 3 of  8"), std::string::npos) << a;
    // The ping is measured: by the kernel's echo where this user may open an
    // echo socket, else by the query's round trip.
    EXPECT_LT(std::stoi(a.substr(0, 4)), 9999) << a;
    const std::string& c = lines[static_cast<std::size_t>(ic)];
    // The comparison runs from column 31 to the end of the line, so nothing may follow the words.
    EXPECT_EQ(c.substr(31), "No response") << c;
    // The silent server counts in both numbers: until ServDown is set below, having no answer does
    // not filter it out.
    EXPECT_EQ(Status(), "3 servers, 3 pass the filters.");
    EXPECT_TRUE(m_views.IsCommandEnabled(CommandButton::Save));
    ExpectIdle();

    // A second run probes the same records again; the silent one is now
    // filtered out. The server chosen stays chosen through it.
    m_ctx.settings.ServDown = 1;
    // The choice is made by line number, but the second run may move the lines. The check after it
    // therefore looks up a2's line again instead of keeping this number.
    m_views.SetSelected(LineOf(a2), true);
    StartUpdateRun(m_ctx);
    // The filter hides a line but does not remove its record: three records stay for two lines.
    EXPECT_EQ(m_ctx.servers.GetCount(), 3);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(LineOf(a3), -1);
    ASSERT_GE(LineOf(a2), 0);
    EXPECT_EQ(m_views.SelectedLines(), std::vector<int>{LineOf(a2)});
    EXPECT_EQ(Status(), "3 servers, 2 pass the filters.");
    // The count runs over both runs, so 2 means that each run read the source once.
    EXPECT_EQ(finger.Connections(), 2);
    ExpectIdle();
}

TEST_F(UpdateRunTest, WithEverySourceOffNothingIsFetchedOrProbed) {
    const std::string address = TestHost(9);
    TextServer finger("127.0.0.1", 0, 20000);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok() && http.Ok());
    FakeQuakeServer known(address, 26000, 20000);
    ASSERT_TRUE(known.Ok());
    known.SetReply("Known", "e1m1", 1, 8);
    // A stored record and a line belonging to no server are put in first. A probe pass would reach
    // the fake server, and a cleared list would lose the line.
    m_ctx.servers.AddServer(address.c_str());
    m_views.ShowLine(kNoServer, "an old line");
    // Addresses are set, but their switches are off.
    CopyText(m_ctx.settings.UserFing, FingerAddress(finger).c_str());
    CopyText(m_ctx.settings.UserHttp1, Url(http, "/list.html").c_str());

    StartUpdateRun(m_ctx);

    EXPECT_EQ(finger.Connections(), 0);
    EXPECT_EQ(http.Connections(), 0);
    EXPECT_EQ(known.WaitQuiet(), 0u);
    // 9999 is the ping of a record that has not been measured, so the record was left untouched.
    EXPECT_EQ(m_ctx.servers.FindServer(address.c_str())->m_nPing, 9999);
    // Nothing to read: the list stays as it was.
    EXPECT_EQ(Lines(), std::vector<std::string>{"an old line"});
    EXPECT_EQ(m_ctx.servers.GetCount(), 1);
    EXPECT_EQ(Status(), "No list source is enabled. Choose one in Configure.");
    // Save stays disabled even though the list shows a line, because no run has filled it.
    EXPECT_FALSE(m_views.IsCommandEnabled(CommandButton::Save));
    ExpectIdle();
}

TEST_F(UpdateRunTest, AnUnreachableSourceIsPassedOver) {
    const std::string a11 = TestHost(11), a12 = TestHost(12);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    // This reply has no status line or headers: a bare list is read as well.
    http.SetReply(a11 + "\n" + a12 + "\n");
    FakeQuakeServer first(a11, 26000, 20000);
    FakeQuakeServer second(a12, 26000, 20000);
    ASSERT_TRUE(first.Ok() && second.Ok());
    // Nothing listens on this address's finger port; the built-in sources
    // name hosts that never resolve.
    m_ctx.settings.Vornak = 1;
    m_ctx.settings.Finger1 = 1;
    CopyText(m_ctx.settings.UserFing, ("Servers@" + TestHost(250)).c_str());
    m_ctx.settings.Http1 = 1;
    CopyText(m_ctx.settings.UserHttp1, Url(http, "/servers").c_str());

    const auto start = std::chrono::steady_clock::now();
    StartUpdateRun(m_ctx);
    // The bound is generous. It only shows that the two dead sources do not hold up the run for
    // long.
    EXPECT_LT(SecondsSince(start), 10.0);

    EXPECT_EQ(http.Requests(), std::vector<std::string>{"GET /servers\n"});
    EXPECT_EQ(m_ctx.servers.GetCount(), 2);
    EXPECT_NE(LineOf(a11), -1);
    EXPECT_NE(LineOf(a12), -1);
    // The failures stay in the run's last word, before the counts.
    EXPECT_EQ(Status(), "2 of 3 list sources failed: Servers@vornak.invalid: no answer; "
                        "Servers@" +
                            TestHost(250) +
                            ": no answer. "
                            "2 servers, 2 pass the filters.");
    ExpectIdle();
}

TEST_F(UpdateRunTest, NoSourceReadMeansNoProbePass) {
    const std::string address = TestHost(13);
    FakeQuakeServer known(address, 26000, 20000);
    ASSERT_TRUE(known.Ok());
    // The store already holds a record that could be probed, so the silence checked below comes
    // from the failed source and not from an empty store.
    m_ctx.servers.AddServer(address.c_str());
    m_ctx.settings.Finger1 = 1;
    CopyText(m_ctx.settings.UserFing, ("Servers@" + TestHost(250)).c_str());
    StartUpdateRun(m_ctx);
    EXPECT_EQ(known.WaitQuiet(), 0u);
    EXPECT_TRUE(Lines().empty());
    // The stored record still counts as a server, but with no pass it has no line, hence 1 server
    // and 0 that pass.
    EXPECT_EQ(Status(), "1 of 1 list sources failed: Servers@" + TestHost(250) +
                            ": no answer. "
                            "1 server, 0 pass the filters.");
    ExpectIdle();
}

TEST_F(UpdateRunTest, AKeptLineShowsWhatItsServerToldUntilItsProbeIsDone) {
    const std::string fast = TestHost(21), slow = TestHost(22);
    TextServer finger("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok());
    finger.SetReply(fast + "\r\n" + slow + "\r\n");
    FakeQuakeServer quick(fast, 26000, 20000);
    FakeQuakeServer silent(slow, 26000, 20000);
    ASSERT_TRUE(quick.Ok() && silent.Ok());
    quick.SetReply("Quick", "e1m1", 1, 8);
    silent.SetSilent();
    m_ctx.settings.Finger1 = 1;
    CopyText(m_ctx.settings.UserFing, FingerAddress(finger).c_str());
    // A shorter wait for answers ends the silent server's probe sooner, yet leaves the quick one
    // ample time to show its line first.
    m_ctx.settings.QueryResp = 300;
    // The silent one answered before: its line is in the list.
    ShowUnprobed({slow});
    // The pointer is used again after the run. That works because the run probes the existing
    // record when the source lists its address, and does not replace it.
    CServerInfo* old = m_ctx.servers.FindServer(slow.c_str());
    old->m_strHostName = "Kept";

    // While the silent one is still waited for, the quick one's line comes.
    std::string seen = "not looked at";
    // This has to be set up before the run starts, since StartUpdateRun returns only when the run
    // is over and the moment between the two probes would be gone.
    const auto look =
        WhenThen([&] { return LineOf(fast) >= 0; },
                 [&] { seen = m_ctx.servers.FindServer(slow.c_str())->m_strHostName; });
    StartUpdateRun(m_ctx);
    // The old name is still there in mid-run: starting a probe does not clear the record.
    EXPECT_EQ(seen, "Kept");
    // Its probe done, the record holds what it found.
    EXPECT_TRUE(old->m_bNoResponse);
    // Only the end of the unanswered probe empties the name, together with setting the no-response
    // mark.
    EXPECT_EQ(old->m_strHostName, "");
    ExpectIdle();
}

} // namespace
