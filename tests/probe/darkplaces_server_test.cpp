// The engine against a real DarkPlaces dedicated server on its own protocol,
// which answers getinfo and ignores the 12-byte request. The server runs on
// loopback on game data the test makes: QuakeC compiled with fteqcc and a
// generated map.
#include "tests/probe/ProbeRunSupport.h"
#include "tools/fixtures/LoopbackSocket.h"
#include "tools/fixtures/TinyQuakeGame.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>

namespace {
using probetest::Record;
using probetest::RunToEnd;

constexpr char kAddress[] = "127.0.54.1";
constexpr char kHostName[] = "Varn DarkPlaces test"; // 20 characters: one is cut
constexpr int kMaxPlayers = 6;
// The belt: whatever happens to this test, the server ends by then.
constexpr int kLifetimeSeconds = 8;

QString Find(const QString& program) {
    return QStandardPaths::findExecutable(program, {"/usr/games", "/usr/bin", "/usr/local/bin"});
}

// A UDP port free on the address just now.
std::uint16_t FreePort() {
    const int fd = fixtures::BindLoopback(kAddress, 0, SOCK_DGRAM);
    if (fd < 0)
        return 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    close(fd);
    return ntohs(local.sin_port);
}

// Kills the server at the end in any case.
struct Server {
    QProcess process;
    ~Server() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate(); // timeout passes it on to the server
            if (!process.waitForFinished(2000)) {
                process.kill();
                process.waitForFinished(1000);
            }
        }
    }
};
} // namespace

TEST(DarkPlacesServer, AnswersGetinfoWithNamesAndCountsIntoTheRecord) {
    const QString server = Find("darkplaces-server");
    const QString qcc = Find("fteqcc");
    if (server.isEmpty() || qcc.isEmpty())
        GTEST_SKIP() << "darkplaces-server or fteqcc is missing (Debian packages "
                        "darkplaces-server, fteqcc; scripts/deps test installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir base(dir.path());
    ASSERT_TRUE(base.mkpath("id1/maps") && base.mkpath("qc") && base.mkpath("home"));
    ASSERT_TRUE(fixtures::WriteTinyMap(base.filePath("id1/maps/varn.bsp").toStdString()));
    ASSERT_TRUE(
        fixtures::WriteTinyProgsSource(base.filePath("qc").toStdString(), "../id1/progs.dat"));
    QProcess compile;
    compile.setWorkingDirectory(base.filePath("qc"));
    compile.setProcessChannelMode(QProcess::MergedChannels);
    compile.start(qcc, {});
    ASSERT_TRUE(compile.waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(base.filePath("id1/progs.dat")))
        << compile.readAll().toStdString();

    const std::uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    Server dp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", base.filePath("home"));
    dp.process.setProcessEnvironment(env);
    dp.process.setWorkingDirectory(dir.path());
    dp.process.setStandardInputFile(QProcess::nullDevice());
    dp.process.setProcessChannelMode(QProcess::MergedChannels);
    // Never on a master's list; bound to its loopback address alone.
    dp.process.start("timeout",
                     {QString::number(kLifetimeSeconds), server, "-basedir", dir.path(), "-nohome",
                      "+sv_public", "0", "+net_address", kAddress, "+net_address_ipv6", "::1",
                      "+port", QString::number(port), "+maxplayers", QString::number(kMaxPlayers),
                      "+hostname", kHostName, "+map", "varn"});
    ASSERT_TRUE(dp.process.waitForStarted(2000));
    QByteArray log;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log.contains("Server listening on address " + QByteArray(kAddress)) &&
           std::chrono::steady_clock::now() < end && dp.process.state() == QProcess::Running) {
        dp.process.waitForReadyRead(100);
        log += dp.process.readAll();
    }
    ASSERT_TRUE(log.contains("Server listening")) << log.toStdString();

    QueryPace::Clear();
    auto info = Record(kAddress, port);
    ProbeOptions options;
    options.bPing = false;
    options.nQueryWaitMs = 500;
    CProbeRun run(options);
    run.Add(info.get());
    RunToEnd(run, 5000);
    ASSERT_TRUE(run.Finished());
    log += dp.process.readAll();
    EXPECT_FALSE(info->m_bNoResponse) << log.toStdString();
    EXPECT_STREQ(info->m_szHostName, std::string(kHostName).substr(0, 19).c_str());
    EXPECT_STREQ(info->m_szMapName, "varn");
    EXPECT_EQ(info->m_nPlayers, 0);
    EXPECT_EQ(info->m_nMaxPlayers, kMaxPlayers);
    EXPECT_STREQ(info->m_szModName, "id1");
    EXPECT_GT(info->m_nProtocol, 0);
    EXPECT_TRUE(info->m_bSpeaksInfo);
}
