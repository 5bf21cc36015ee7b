// Starts the program as app/main.cpp does and, at the first paint of the
// status line with the welcome text, prints the time since the process began
// and its resident memory, then closes the window.
//
// The time is counted from VARN_BENCH_SPAWN_NS (CLOCK_MONOTONIC in
// nanoseconds, set by the caller just before it started this process), or
// else from the start time in /proc/self/stat, which has 10 ms steps.
#include "VarnVersion.h"
#include "app/BrowserApp.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kWelcome = "Welcome to Varn " VARN_VERSION "!";

double NowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MsSinceStart() {
    if (const char* spawned = std::getenv("VARN_BENCH_SPAWN_NS"))
        return NowMs(CLOCK_MONOTONIC) - std::strtod(spawned, nullptr) / 1e6;
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // Field 22, the start time in clock ticks after boot; field 3 comes first here.
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    const double ticks = std::strtod(field.c_str(), nullptr);
    return NowMs(CLOCK_BOOTTIME) - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Watches every paint for the status line showing the welcome text.
class WelcomeWatch : public QObject {
public:
    bool m_bSeen = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (m_bSeen || event->type() != QEvent::Paint)
            return false;
        // The main window's status line is the line edit named "status".
        const auto* status = qobject_cast<const QLineEdit*>(object);
        if (!status || status->objectName() != QLatin1String("status") ||
            status->text() != QLatin1String(kWelcome))
            return false;
        m_bSeen = true;
        std::printf("startup_ms=%.3f rss_kb=%ld\n", MsSinceStart(), ResidentKb());
        std::fflush(stdout);
        QWidget* window = status->window();
        QTimer::singleShot(0, window, [window] { static_cast<QDialog*>(window)->reject(); });
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varn"));
    QApplication::setApplicationDisplayName(QStringLiteral("Varn"));
    WelcomeWatch watch;
    app.installEventFilter(&watch);
    // A start-up failure raises a box that nobody here answers.
    QTimer::singleShot(15000, [] {
        std::fprintf(stderr, "no welcome text within 15 s\n");
        std::_Exit(2);
    });
    CBrowserApp varn;
    varn.InitInstance();
    varn.ExitInstance();
    return watch.m_bSeen ? 0 : 1;
}
