#include "tests/probe/ServerProcess.h"

#include <QStandardPaths>

#include <chrono>

namespace serverprocess {

QString Find(const QString& program) {
    return QStandardPaths::findExecutable(program, {"/usr/games", "/usr/bin", "/usr/local/bin"});
}

bool WaitForOutput(QProcess& process, QByteArray& log, const QByteArray& ready, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!log.contains(ready) && std::chrono::steady_clock::now() < end &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        log += process.readAll();
    }
    return log.contains(ready);
}

void End(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate(); // timeout passes it on to the server
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

} // namespace serverprocess
