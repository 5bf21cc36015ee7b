#include "app/GameWait.h"

#include "app/Context.h"
#include "app/PeopleCommands.h"
#include "app/RunDriver.h"
#include "launch/GameOutput.h"
#include "platform/os/Run.h"
#include "platform/os/WatchedProcess.h"
#include "servers/ServerList.h"

#include <sys/wait.h>

namespace {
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

// The game as a run: woken by its output and by its end (the pipes and the
// process's descriptor), and once when it has lasted long enough for its
// join to be kept.
class CGameWaitRun final : public IRun {
public:
    CGameWaitRun(CWatchedProcess& game, CGameOutput& output, TimePoint lastsAt)
        : m_game(game), m_output(output), m_lastsAt(lastsAt) {}

    std::vector<Wait> Fds() const override {
        std::vector<Wait> waits;
        for (int fd : m_game.Fds())
            waits.push_back({fd, false});
        return waits;
    }
    TimePoint NextDue() const override { return m_bLasted ? kNeverDue : m_lastsAt; }
    void Process(const Ready&, TimePoint now) override {
        m_bEnded = m_game.Wait(0, [this](bool bError, const char* data, std::size_t size) {
            m_output.Take(bError ? GameStream::Err : GameStream::Out, data, size);
        });
        m_bLasted = m_bLasted || now >= m_lastsAt;
    }
    bool Finished() const override { return m_bEnded; }
    // Its driver ignores the stop state: nothing ends the wait but the game.
    void Stop() override {}

    // Whether it ran kFailedJoinWithin, as the last turn saw it.
    bool Lasted() const { return m_bLasted; }

private:
    CWatchedProcess& m_game;
    CGameOutput& m_output;
    TimePoint m_lastsAt;
    bool m_bLasted = false;
    bool m_bEnded = false;
};
} // namespace

void WaitForGame(CVarnContext& ctx, IBrowserView& view, CWatchedProcess& game, ServerId server,
                 const std::string& cmdLine, const std::function<void()>& eachTurn) {
    CGameOutput output;
    const TimePoint started = view.Clock().Now();
    const auto lasted = [&] { return view.Clock().Now() - started >= kFailedJoinWithin; };
    CGameWaitRun run(game, output, started + kFailedJoinWithin);
    CRunDriver driver(view.Clock());
    driver.IgnoreStopState();
    driver.Add(run);
    bool bRecorded = false;
    view.SetInputBlocked(true);
    driver.RunToEnd([&] {
        if (!bRecorded && !run.Finished() && run.Lasted()) {
            RecordJoinOf(ctx, server);
            bRecorded = true;
        }
        if (eachTurn)
            eachTurn();
    });
    view.SetInputBlocked(false);
    output.Finish();
    const GameEnd end = EndOf(game.Status());
    if (end.Failed())
        view.SetStatusText(GameEndText(cmdLine.c_str(), end, output.ErrorLine()).c_str());
    if (!bRecorded && (!end.Failed() || lasted()))
        RecordJoinOf(ctx, server);
}
