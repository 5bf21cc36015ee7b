// What the tests' real game servers share: a program under `timeout`, its
// output gathered, a wait for the line that says it is ready, and an end
// that never hangs.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <cstdint>

namespace serverprocess {

// A game program in Debian's places, or empty.
QString Find(const QString& program);

// Reads the output into log until it holds ready, the program ends or
// waitMs pass; whether ready came.
bool WaitForOutput(QProcess& process, QByteArray& log, const QByteArray& ready, int waitMs);

// A UDP port that no socket of address holds just now ("0.0.0.0": of no
// local address); 0 when none could be had.
std::uint16_t FreeUdpPort(const char* address);

// Asks the program to end, then kills it if it does not.
void End(QProcess& process);

} // namespace serverprocess
