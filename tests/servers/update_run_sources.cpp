// The update run against loopback list services and fake Quake servers.
#include "tests/servers/commands_window.h"
#include "tools/fixtures/FakeQuakeServer.h"
#include "tools/fixtures/TextServer.h"

#include <algorithm>

namespace {

using fixtures::FakeQuakeServer;
using fixtures::TextServer;

class UpdateRunTest : public BrowserWindowTest {
protected:
    static std::string FingerAddress(const TextServer& server) {
        return "Servers@127.0.0.1:" + std::to_string(server.Port());
    }
    static std::string Url(const TextServer& server, const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
};

TEST_F(UpdateRunTest, GathersProbesAndShowsTheUserSources) {
    TextServer finger("127.0.0.1", 0, 20000);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok() && http.Ok());
    finger.SetReply("Quake servers\r\n127.0.3.1  Alpha  e1m1\r\n127.0.3.2:26000 Beta\r\n");
    http.SetReply("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                  "<tr><td>127.0.3.3</td></tr>\n<tr><td>127.0.3.1</td></tr>\n");
    FakeQuakeServer alpha("127.0.3.1", 26000, 20000);
    FakeQuakeServer beta("127.0.3.2", 26000, 20000);
    FakeQuakeServer silent("127.0.3.3", 26000, 20000);
    ASSERT_TRUE(alpha.Ok() && beta.Ok() && silent.Ok());
    alpha.SetReply("Alpha", "e1m1", 3, 8);
    beta.SetReply("Beta", "dm4", 8, 8);
    silent.SetSilent();

    g_Settings.Finger1 = 1;
    CopyText(g_Settings.UserFing, FingerAddress(finger).c_str());
    g_Settings.Http1 = 1;
    CopyText(g_Settings.UserHttp1, Url(http, "/list.html").c_str());
    m_dlg->OnStart();

    EXPECT_EQ(finger.Requests(), std::vector<std::string>{"Servers\r\n"});
    EXPECT_EQ(http.Requests(), std::vector<std::string>{"GET /list.html\n"});
    ASSERT_EQ(g_ServerList.GetCount(), 3);
    for (const char* a : {"127.0.3.1", "127.0.3.2", "127.0.3.3"})
        EXPECT_NE(g_ServerList.FindServer(a), nullptr) << a;

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    const int ia = LineOf("127.0.3.1");
    const int ic = LineOf("127.0.3.3");
    ASSERT_GE(ia, 0);
    ASSERT_GE(ic, 0);
    const std::string& a = lines[static_cast<std::size_t>(ia)];
    EXPECT_NE(a.find("Alpha"), std::string::npos) << a;
    EXPECT_NE(a.find("e1m1"), std::string::npos) << a;
    EXPECT_NE(a.find(" 3 of  8"), std::string::npos) << a;
    // Where this user may open an echo socket the kernel answers, so the ping
    // is measured; without one no echo runs and the ping stays unknown.
    if (g_hIcmp)
        EXPECT_LT(std::stoi(a.substr(0, 4)), 9999) << a;
    else
        EXPECT_EQ(a.substr(0, 4), "9999") << a;
    const std::string& c = lines[static_cast<std::size_t>(ic)];
    EXPECT_EQ(c.substr(31), "No response") << c;
    EXPECT_EQ(Status(), "3 total servers, 3 servers matched filter criteria.");
    EXPECT_TRUE(m_dlg->m_btnSave.IsWindowEnabled());
    ExpectIdle();

    // A second run probes the same records again; the silent one is now
    // filtered out.
    g_Settings.ServDown = 1;
    m_dlg->OnStart();
    EXPECT_EQ(g_ServerList.GetCount(), 3);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(LineOf("127.0.3.3"), -1);
    EXPECT_EQ(Status(), "3 total servers, 2 servers matched filter criteria.");
    EXPECT_EQ(finger.Connections(), 2);
    ExpectIdle();
}

TEST_F(UpdateRunTest, WithEverySourceOffNothingIsFetchedOrProbed) {
    TextServer finger("127.0.0.1", 0, 20000);
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(finger.Ok() && http.Ok());
    FakeQuakeServer known("127.0.3.9", 26000, 20000);
    ASSERT_TRUE(known.Ok());
    known.SetReply("Known", "e1m1", 1, 8);
    g_ServerList.AddServer("127.0.3.9");
    m_dlg->m_ctlServerList.AddString("an old line");
    // Addresses are set, but their switches are off.
    CopyText(g_Settings.UserFing, FingerAddress(finger).c_str());
    CopyText(g_Settings.UserHttp1, Url(http, "/list.html").c_str());

    m_dlg->OnStart();

    EXPECT_EQ(finger.Connections(), 0);
    EXPECT_EQ(http.Connections(), 0);
    EXPECT_TRUE(known.Received().empty());
    EXPECT_EQ(g_ServerList.FindServer("127.0.3.9")->m_nPing, 9999);
    // Nothing to read: the list stays as it was.
    EXPECT_EQ(Lines(), std::vector<std::string>{"an old line"});
    EXPECT_EQ(g_ServerList.GetCount(), 1);
    EXPECT_EQ(Status(), "No list source is enabled. Choose one in Configure.");
    EXPECT_FALSE(m_dlg->m_btnSave.IsWindowEnabled());
    ExpectIdle();
}

TEST_F(UpdateRunTest, AnUnreachableSourceIsPassedOver) {
    TextServer http("127.0.0.1", 0, 20000);
    ASSERT_TRUE(http.Ok());
    http.SetReply("127.0.3.11\n127.0.3.12\n");
    FakeQuakeServer first("127.0.3.11", 26000, 20000);
    FakeQuakeServer second("127.0.3.12", 26000, 20000);
    ASSERT_TRUE(first.Ok() && second.Ok());
    // Nothing listens on this address's finger port; the built-in sources
    // name hosts that never resolve.
    g_Settings.Vornak = 1;
    g_Settings.Finger1 = 1;
    CopyText(g_Settings.UserFing, "Servers@127.0.3.250");
    g_Settings.Http1 = 1;
    CopyText(g_Settings.UserHttp1, Url(http, "/servers").c_str());

    const auto start = std::chrono::steady_clock::now();
    m_dlg->OnStart();
    EXPECT_LT(SecondsSince(start), 10.0);

    EXPECT_EQ(http.Requests(), std::vector<std::string>{"GET /servers\n"});
    EXPECT_EQ(g_ServerList.GetCount(), 2);
    EXPECT_NE(LineOf("127.0.3.11"), -1);
    EXPECT_NE(LineOf("127.0.3.12"), -1);
    // The failures stay in the run's last word, before the counts.
    EXPECT_EQ(Status(), "2 of 3 list sources failed: Servers@vornak.invalid: no answer; "
                        "Servers@127.0.3.250: no answer. "
                        "2 total servers, 2 servers matched filter criteria.");
    ExpectIdle();
}

TEST_F(UpdateRunTest, NoSourceReadMeansNoProbePass) {
    FakeQuakeServer known("127.0.3.13", 26000, 20000);
    ASSERT_TRUE(known.Ok());
    g_ServerList.AddServer("127.0.3.13");
    g_Settings.Finger1 = 1;
    CopyText(g_Settings.UserFing, "Servers@127.0.3.250");
    m_dlg->OnStart();
    EXPECT_TRUE(known.Received().empty());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Status(), "1 of 1 list sources failed: Servers@127.0.3.250: no answer. "
                        "1 total servers, 0 servers matched filter criteria.");
    ExpectIdle();
}

} // namespace
