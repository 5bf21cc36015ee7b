/*
 * Runs a real mvdsv under `timeout` for one test. Start lays out the game tree in m_dir, picks a
 * port, launches the program there and reads its output into m_log until the map is up. Log later
 * appends to that same buffer, so the startup text stays in it.
 */
#include "tests/probe/MvdsvServer.h"

#include "tests/probe/ServerProcess.h"
#include "tools/fixtures/TinyQuakeGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kLifetimeSeconds = 8;
constexpr const char* kKtxGame = "/usr/lib/quakeworld/ktx/qwprogs.so";

} // namespace

CMvdsvServer::~CMvdsvServer() {
    // Runs before the members are destroyed, so the server is ended while m_dir still exists.
    serverprocess::End(m_process);
}

bool CMvdsvServer::Available() {
    return !serverprocess::Find("mvdsv").isEmpty() && QFileInfo::exists(kKtxGame);
}

bool CMvdsvServer::Start(const char* hostName, const char* pszMaster, std::string& why) {
    if (!m_dir.isValid()) {
        why = "no temporary directory";
        return false;
    }
    const QDir base(m_dir.path());
    // The order matters: the link needs the ktx directory made first. QFile::link does not
    // overwrite, so a second Start on one object fails here.
    if (!base.mkpath("id1/maps") || !base.mkpath("ktx") ||
        !fixtures::WriteTinyMap(base.filePath("id1/maps/varn.bsp").toStdString()) ||
        !QFile::link(kKtxGame, base.filePath("ktx/qwprogs.so"))) {
        why = "the game data could not be written";
        return false;
    }
    m_nPort = serverprocess::FreeUdpPort("0.0.0.0");
    if (m_nPort == 0) {
        why = "no free port";
        return false;
    }
    // `timeout` takes its duration first, then the command. The waits below use at most 2 + 5 of
    // the 8 seconds.
    QStringList args{QString::number(kLifetimeSeconds),
                     serverprocess::Find("mvdsv"),
                     "-basedir",
                     m_dir.path(),
                     "-port",
                     QString::number(m_nPort),
                     "+gamedir",
                     "ktx",
                     "+sv_progtype",
                     "1",
                     "+hostname",
                     hostName};
    if (pszMaster)
        args << "+setmaster" << pszMaster;
    args << m_extra << "+map"
         << "varn";
    m_process.setWorkingDirectory(m_dir.path());
    m_process.setStandardInputFile(QProcess::nullDevice());
    // Merged, so m_log also holds what goes to stderr.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start("timeout", args);
    if (!m_process.waitForStarted(2000)) {
        why = "the server did not start";
        return false;
    }
    // The game prints its mode once the map runs and the port answers.
    const QByteArray running = "k_mode";
    if (!serverprocess::WaitForOutput(m_process, m_log, running, 5000)) {
        why = "the server never ran its map: " + m_log.toStdString();
        return false;
    }
    return true;
}

std::string CMvdsvServer::Log() {
    m_log += m_process.readAll();
    return m_log.toStdString();
}
