/*
 * Turns the AutoLoad, AutoStart and AutoSave settings into list work as the window opens and
 * closes. The opening work is queued, each step followed by the caller's afterEach, while the
 * closing save runs at once.
 */
#include "ui/AutoStart.h"

#include "app/Commands.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "servers/ServerList.h"

#include <QMetaObject>
#include <QObject>

namespace {
enum class OpeningWork { Load, Start, StartAfterLoad };

void Run(CVarnContext& ctx, OpeningWork work) {
    switch (work) {
    case OpeningWork::Load:
        LoadList(ctx);
        break;
    case OpeningWork::Start:
        StartUpdateRun(ctx);
        break;
    case OpeningWork::StartAfterLoad:
        ctx.bStartAfterLoad = 1;
        break;
    }
}
} // namespace

void QueueOpeningWork(CVarnContext& ctx, QObject* window, std::function<void()> afterEach) {
    // Posted, not timed: they run once the window's event loop runs, in order.
    auto post = [&ctx, window, afterEach](OpeningWork work) {
        // With window as the context object, Qt drops a call still queued when the window is
        // destroyed. The context is held by reference and must outlive the window.
        QMetaObject::invokeMethod(
            window,
            [&ctx, work, afterEach] {
                Run(ctx, work);
                afterEach();
            },
            Qt::QueuedConnection);
    };
    if (ctx.settings.AutoLoad)
        post(OpeningWork::Load);
    if (ctx.settings.AutoStart)
        post(ctx.settings.AutoLoad ? OpeningWork::StartAfterLoad : OpeningWork::Start);
}

void SaveListOnClose(CVarnContext& ctx) {
    // An empty list is not saved.
    if (ctx.settings.AutoSave && ctx.servers.GetCount() > 0) {
        SaveList(ctx);
        ctx.bStop = 1; // Save cleared it; the window is going away.
    }
}
