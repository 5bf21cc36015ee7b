/*
 * Holds back Qt's messages while the platform starts. Between HoldPlatformMessages and
 * ReleasePlatformMessages, Hold stores each message in g_held; a fatal one ends the process there
 * with a single line on stderr, and otherwise the release replays the rest in order through the
 * handler that was there before.
 */
#include "app/PlatformStart.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct Held {
    QtMsgType type;
    std::string category;
    QString text;
};

// Start-up state of the process, before any window exists.
QtMessageHandler g_previous = nullptr;
std::vector<Held> g_held;

// An empty variable counts as one that is not set.
bool Set(const char* value) {
    return value && *value;
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // The first thing the platform's plugin said is the reason; the fatal
    // text is Qt's advice on reinstalling.
    std::string reason = text.section(QLatin1Char('\n'), 0, 0).toStdString();
    // The rfind at position 0 tests for a prefix, so "qt.qpa.plugin" matches too; with no such
    // message the first line of the fatal text stays the reason.
    for (const Held& held : g_held)
        if (held.category.rfind("qt.qpa", 0) == 0) {
            reason = held.text.toStdString();
            break;
        }
    const std::string line =
        PlatformFailureLine(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), reason);
    std::fputs(line.c_str(), stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
    // flushed first.
    std::fflush(stderr);
    std::_Exit(1);
}
} // namespace

void HoldPlatformMessages() {
    g_held.clear();
    // Each hold needs its release before the next, or g_previous would become Hold itself.
    g_previous = qInstallMessageHandler(Hold);
}

void ReleasePlatformMessages() {
    // Restored before the replay, as qt_message_output would otherwise bring each message back to
    // Hold.
    qInstallMessageHandler(g_previous);
    std::vector<Held> held;
    held.swap(g_held);
    for (const Held& message : held) {
        // The context keeps only a pointer, so these bytes must outlive the call below.
        const QByteArray category = QByteArray::fromStdString(message.category);
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         category.isEmpty() ? nullptr : category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

std::string PlatformFailureLine(const char* display, const char* waylandDisplay,
                                const std::string& reason) {
    std::string session;
    // Wayland goes first: with "wayland-0" and ":0" both set, the line names wayland-0.
    if (Set(waylandDisplay))
        session = std::string(" ") + waylandDisplay;
    else if (Set(display))
        session = std::string(" ") + display;
    std::string line = "varn: the graphical session" + session + " cannot be reached";
    if (!reason.empty())
        line += " (" + reason + ")";
    return line + "; Varn needs one to open its window.\n";
}
