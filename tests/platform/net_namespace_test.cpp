// The fixture's network namespace where "ip netns exec" cannot work, as in a
// chroot whose / is no mount point: the namespace is still made and used,
// and where one cannot be made the reason says which step failed.
#include "tests/common/TestSupport.h"
#include "tools/fixtures/NetNamespace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Puts an "ip" first on PATH that fails the subcommand given, as the real one
// fails it there, and hands every other call to the real one.
class FailingIp {
public:
    FailingIp(const std::string& subcommand, const std::string& message) {
        const std::string script = m_dir.filePath("ip").toStdString();
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "case \"$*\" in \"" << subcommand << "\"*) echo '" << message
            << "' >&2; exit 1;; esac\n"
            << "exec /usr/bin/env PATH=\"" << m_path << "\" ip \"$@\"\n";
        out.close();
        QFile::setPermissions(QString::fromStdString(script),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("PATH", (m_dir.path().toStdString() + ":" + m_path).c_str(), 1);
    }
    ~FailingIp() { setenv("PATH", m_path.c_str(), 1); }

private:
    QTemporaryDir m_dir;
    const std::string m_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

} // namespace

TEST(NetNamespaceFixture, WorksWhereIpNetnsExecCannotRemount) {
    SKIP_UNLESS_ROOT("a network namespace");
    const FailingIp ip("netns exec", "mount --make-rslave /: Invalid argument");
    fixtures::NetNamespace ns("chroot-like");
    ASSERT_TRUE(ns.Ok()) << ns.Error();
    EXPECT_TRUE(ns.SetSysctl("net/ipv4/icmp_echo_ignore_all", "1")) << ns.Error();
    std::string inside, outside;
    ASSERT_TRUE(ns.RunInside([&] {
        std::ifstream in("/proc/sys/net/ipv4/icmp_echo_ignore_all");
        in >> inside;
    })) << ns.Error();
    std::ifstream("/proc/sys/net/ipv4/icmp_echo_ignore_all") >> outside;
    EXPECT_EQ(inside, "1");
    EXPECT_EQ(outside, "0") << "the sysctl went to this test's own namespace";
}

TEST(NetNamespaceFixture, TheReasonNamesTheStepThatFailed) {
    SKIP_UNLESS_ROOT("a network namespace");
    struct Case {
        const char* subcommand;
        const char* message;
        const char* reason;
    };
    for (const Case& c :
         {Case{"netns add", "mount --make-shared /run/netns failed: Invalid argument",
               "no network namespace can be made: 'ip netns add"},
          Case{"link set lo up", "RTNETLINK answers: Operation not permitted",
               "the namespace was made, but its loopback cannot be brought up: "
               "'ip link set lo up' failed: RTNETLINK answers"}}) {
        SCOPED_TRACE(c.subcommand);
        const FailingIp ip(c.subcommand, c.message);
        fixtures::NetNamespace ns("reason");
        EXPECT_FALSE(ns.Ok());
        EXPECT_EQ(ns.Error().rfind(c.reason, 0), 0u) << ns.Error();
        EXPECT_NE(ns.Error().find(c.message), std::string::npos) << ns.Error();
    }
}
