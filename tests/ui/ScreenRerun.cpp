/*
 * Starts the running test program a second time with a gtest filter, after writing the screen's
 * description to a temporary file. The platform, the scale and a mark go into the child's
 * environment, and InScreenRerun looks for that mark. The parent waits for the child, then returns
 * its merged output and exit code.
 */
#include "tests/ui/ScreenRerun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
constexpr const char* kMark = "VARN_SCREEN_RERUN";
constexpr int kLimitMs = 120000; // a generous bound for a busy machine
} // namespace

bool InScreenRerun() {
    return std::getenv(kMark) != nullptr;
}

ScreenRun RerunOnScreen(const QString& gtestFilter, int width, int height, double scale) {
    ScreenRun run;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return run;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"rerun\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    // Closed before the child starts, so that it finds the whole text; dir keeps the file until
    // this function returns.
    file.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    env.insert(QString::fromLatin1(kMark), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + gtestFilter});
    if (!child.waitForFinished(kLimitMs)) {
        child.kill();
        // The second wait collects the killed child, so that its last output can be read below.
        child.waitForFinished(kLimitMs);
        run.output = QStringLiteral("the child did not end in time\n");
    }
    run.output += QString::fromLocal8Bit(child.readAll());
    // A child that crashed or was killed leaves exitCode at -1.
    if (child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    return run;
}
