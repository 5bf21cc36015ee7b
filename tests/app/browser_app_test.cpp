// The start without any echo socket: one box with the two fixes, and the
// window opens all the same, on the real application object.
#include "app/BrowserApp.h"
#include "app/Globals.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/MessageBox.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/NetNamespace.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {

// While it lives, the calling thread may not use CAP_NET_RAW, so no raw
// socket opens; the capability stays permitted and comes back at the end.
class ScopedNoRawSockets {
public:
    ScopedNoRawSockets() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_NET_RAW);
        m_bOk = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ScopedNoRawSockets() {
        if (m_bOk)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool Ok() const { return m_bOk; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_bOk = false;
};

struct StartResult {
    bool bWindowShown = false;
    int nStatus = -1;
};

// Runs the application as main does; the window is closed once it shows.
StartResult RunTheApplication() {
    StartResult r;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = dynamic_cast<CBrowserDlg*>(w);
            if (dlg && dlg->isVisible()) {
                r.bWindowShown = true;
                dlg->reject();
            }
        }
    });
    closer.start(10);
    CBrowserApp app;
    app.InitInstance();
    r.nStatus = app.ExitInstance();
    return r;
}

TEST(BrowserApp, WithoutAnEchoSocketOneBoxTellsTheFixesAndTheWindowOpens) {
    ResetProgramState();
    ScopedProfile profile;
    profile.Write("[Varn Sources]\nVornak=0\n[Varn Masters]\nMaster1=0\nMaster2=0\nMaster3=0\n");
    CIcmpLibrary* const kept = g_hIcmp;
    ClearMessageBoxHistory();
    StartResult r;
    if (!LoadIcmpLibrary()) {
        r = RunTheApplication();
    } else {
        SKIP_UNLESS_ROOT("a network namespace without ping sockets, and CAP_NET_RAW dropped");
        fixtures::NetNamespace ns("app-noecho");
        if (!ns.Ok())
            GTEST_SKIP() << "no network namespace of its own: " << ns.Error();
        ASSERT_TRUE(ns.SetSysctl("net/ipv4/ping_group_range", "1 0")) << ns.Error();
        bool bNoEcho = false;
        ASSERT_TRUE(ns.RunInside([&] {
            ScopedNoRawSockets noRaw;
            bNoEcho = noRaw.Ok() && !LoadIcmpLibrary();
            if (bNoEcho)
                r = RunTheApplication();
        })) << ns.Error();
        ASSERT_TRUE(bNoEcho) << "an echo socket still opens";
    }
    g_hIcmp = kept;
    EXPECT_TRUE(r.bWindowShown);
    EXPECT_EQ(r.nStatus, 0);
    int nEchoBoxes = 0;
    for (const MessageBoxRecord& box : MessageBoxHistory())
        if (box.text.find("ICMP echo socket") != std::string::npos) {
            ++nEchoBoxes;
            EXPECT_NE(box.text.find("net.ipv4.ping_group_range"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find("setcap cap_net_raw+ep"), std::string::npos) << box.text;
        }
    EXPECT_EQ(nEchoBoxes, 1);
}

} // namespace
