/*
 * Helps tests drive a server process that they started themselves: the program search and the free
 * port come before the start, the wait on its output after it, and ending it blocks for about
 * three seconds at most.
 */
#include "tests/probe/ServerProcess.h"

#include "tools/fixtures/LoopbackSocket.h"

#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace serverprocess {

QString Find(const QString& program) {
    return QStandardPaths::findExecutable(program, {"/usr/games", "/usr/bin", "/usr/local/bin"});
}

bool WaitForOutput(QProcess& process, QByteArray& log, const QByteArray& ready, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // The whole log is searched each time, so a ready text split over two reads is still found.
    while (!log.contains(ready) && std::chrono::steady_clock::now() < end &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        log += process.readAll();
    }
    return log.contains(ready);
}

std::uint16_t FreeUdpPort(const char* address) {
    std::uint16_t port = 0;
    const int fd = fixtures::BindLoopback(address, 0, SOCK_DGRAM, &port);
    if (fd < 0)
        return 0;
    // Closed so that the server can bind the port, which is therefore free but not reserved.
    close(fd);
    return port;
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
