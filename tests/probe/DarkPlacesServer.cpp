/*
 * Sets up and runs a DarkPlaces server for one test. Start writes a map and QuakeC source into a
 * temporary directory, compiles the source, picks a port, and launches the server under the
 * timeout command, returning once the server's output says it is listening. Each step that fails
 * stops there with its reason in why. Output gathers in m_log, which both the wait in Start and
 * later calls to Log add to.
 */
#include "tests/probe/DarkPlacesServer.h"

#include "tests/probe/ServerProcess.h"
#include "tools/fixtures/TinyQuakeGame.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The belt: whatever happens to a test, the server ends by then.
constexpr int kLifetimeSeconds = 8;

} // namespace

// Runs before the members are destroyed, so the process is dealt with while its game directory
// still exists.
CDarkPlacesServer::~CDarkPlacesServer() {
    serverprocess::End(m_process);
}

bool CDarkPlacesServer::Available() {
    return !serverprocess::Find("darkplaces-server").isEmpty() &&
           !serverprocess::Find("fteqcc").isEmpty();
}

bool CDarkPlacesServer::Start(const char* address, const char* hostName, int nMaxPlayers,
                              bool bTwoBots, std::string& why) {
    if (!m_dir.isValid()) {
        why = "no temporary directory";
        return false;
    }
    const QDir base(m_dir.path());
    // The order matters: the directories must be there before the map and source are written into
    // them. The path ../id1/progs.dat is relative to qc, where the compiler runs.
    if (!base.mkpath("id1/maps") || !base.mkpath("qc") || !base.mkpath("home") ||
        !fixtures::WriteTinyMap(base.filePath("id1/maps/varn.bsp").toStdString()) ||
        !fixtures::WriteTinyProgsSource(base.filePath("qc").toStdString(), "../id1/progs.dat",
                                        bTwoBots)) {
        why = "the game data could not be written";
        return false;
    }
    QProcess compile;
    compile.setWorkingDirectory(base.filePath("qc"));
    compile.setProcessChannelMode(QProcess::MergedChannels);
    compile.start(serverprocess::Find("fteqcc"), {});
    // Success is judged by the file that the server will load, not by the compiler's exit code.
    if (!compile.waitForFinished(5000) || !QFileInfo::exists(base.filePath("id1/progs.dat"))) {
        why = "fteqcc made no progs.dat: " + compile.readAll().toStdString();
        return false;
    }
    m_nPort = serverprocess::FreeUdpPort(address);
    if (m_nPort == 0) {
        why = "no free port";
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the server's home into the temporary directory, so the user's own home is not what it
    // sees.
    env.insert("HOME", base.filePath("home"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_dir.path());
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Never on a real master's list: public only to a test's own master,
    // which also takes the place of every built-in master name (an empty
    // argument would only print the names); bound to loopback alone.
    QStringList args = {QString::number(kLifetimeSeconds), serverprocess::Find("darkplaces-server"),
                        "-basedir", m_dir.path(), "-nohome"};
    if (m_master.empty()) {
        args << "+sv_public"
             << "0";
    } else {
        args << "+sv_public"
             << "1"
             << "+sv_master1" << QString::fromStdString(m_master);
        for (const char* name : {"sv_master2", "sv_master3", "sv_master4", "sv_masterextra1",
                                 "sv_masterextra2", "sv_masterextra3"})
            args << QString("+") + name << QString::fromStdString(m_master);
    }
    args << "+net_address" << address << "+net_address_ipv6"
         << "::1"
         << "+port" << QString::number(m_nPort) << "+maxplayers" << QString::number(nMaxPlayers)
         << "+hostname" << hostName << "+map"
         << "varn";
    m_process.start("timeout", args);
    if (!m_process.waitForStarted(2000)) {
        why = "the server did not start";
        return false;
    }
    const QByteArray listening = "Server listening on address " + QByteArray(address);
    if (!serverprocess::WaitForOutput(m_process, m_log, listening, 5000)) {
        why = "the server never listened: " + m_log.toStdString();
        return false;
    }
    return true;
}

// readAll hands over just what arrived since the last read, so the text is added to m_log to keep
// the earlier output.
std::string CDarkPlacesServer::Log() {
    m_log += m_process.readAll();
    return m_log.toStdString();
}
