// Runs the benchmarks inside a real, headless application with a profile of
// their own, so no user setting and no message box gets in the way.
#include "bench/BenchSupport.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    ScriptMessageBoxes(true);
    SetAppProfilePath(CProfile::DefaultPath());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
