#include "app/GameWait.h"

#include "app/Context.h"
#include "app/PeopleCommands.h"
#include "launch/GameOutput.h"
#include "platform/os/RunControl.h"
#include "platform/os/WatchedProcess.h"
#include "servers/ServerList.h"

#include <sys/wait.h>

namespace {
// Short enough that the window answers at once between two looks.
constexpr int kWaitSliceMs = 25;

void RecordJoinOf(CVarnContext& ctx, ServerId server) {
    // The record may have gone meanwhile; there is nothing left to keep then.
    if (const CServerInfo* info = ctx.servers.GetServer(server))
        RecordJoin(ctx, *info);
}

GameEnd EndOf(int status) {
    GameEnd end;
    if (status == -1)
        return end; // reaped elsewhere: nothing is known of its end
    if (WIFSIGNALED(status))
        end.nSignal = WTERMSIG(status);
    else if (WIFEXITED(status))
        end.nExitCode = WEXITSTATUS(status);
    return end;
}
} // namespace

void WaitForGame(CVarnContext& ctx, IBrowserView& view, CWatchedProcess& game, ServerId server,
                 const std::string& cmdLine, const std::function<void()>& eachTurn) {
    CGameOutput output;
    const CWatchedProcess::OutputSink sink = [&](bool bError, const char* data, std::size_t size) {
        output.Take(bError ? GameStream::Err : GameStream::Out, data, size);
    };
    const TimePoint started = view.Clock().Now();
    const auto lasted = [&] { return view.Clock().Now() - started >= kFailedJoinWithin; };
    bool bRecorded = false;
    view.SetInputBlocked(true);
    while (!game.Wait(kWaitSliceMs, sink)) {
        if (!bRecorded && lasted()) {
            RecordJoinOf(ctx, server);
            bRecorded = true;
        }
        if (eachTurn)
            eachTurn();
        PumpMessages();
    }
    view.SetInputBlocked(false);
    output.Finish();
    const GameEnd end = EndOf(game.Status());
    if (end.Failed())
        SetStatus(GameEndText(cmdLine.c_str(), end, output.ErrorLine()).c_str());
    if (!bRecorded && (!end.Failed() || lasted()))
        RecordJoinOf(ctx, server);
}
