#include "app/ListFileRead.h"

#include "app/Context.h"
#include "app/RunDriver.h"
#include "app/Views.h"
#include "launch/ListFileReader.h"
#include "platform/os/ReadableFile.h"
#include "platform/os/Run.h"
#include "servers/ServerAddress.h"
#include "servers/ServerList.h"

#include <algorithm>
#include <cstring>

namespace {
// A turn reads this many tokens, so a huge file shows its progress and Stop
// is seen between turns.
constexpr int kTokensPerSlice = 4096;

// The file read as a run of the command's driver: a slice each turn, due at
// once while any is left, waiting on no socket.
class CListFileReadRun final : public IRun {
public:
    CListFileReadRun(CServerList& servers, std::FILE* file, IProgressView& progress)
        : m_servers(servers), m_file(file), m_progress(progress) {}

    std::vector<Wait> Fds() const override { return {}; }
    TimePoint NextDue() const override { return m_bEnded ? kNeverDue : TimePoint::min(); }
    void Process(const Ready&, TimePoint) override {
        if (m_bEnded)
            return;
        int nInSlice = 0;
        bool bSliceFull = false;
        ReadListTokens(m_file, m_szToken, sizeof m_szToken, [&](const char* token) -> bool {
            Take(token);
            if (m_bCut)
                return false;
            bSliceFull = ++nInSlice >= kTokensPerSlice;
            return !bSliceFull;
        });
        // A slice cut short by anything but its size is the file's end.
        m_bEnded = m_bCut || !bSliceFull;
        const long long kb = std::ftell(m_file) / 1024;
        for (; m_nStepped < kb && m_nStepped < 0xffff; ++m_nStepped)
            m_progress.StepProgress();
    }
    bool Finished() const override { return m_bEnded; }
    void Stop() override { m_bEnded = true; }

    int Read() const { return m_nRead; }
    bool Cut() const { return m_bCut; }

private:
    void Take(const char* token) {
        // The record keeps the plain form, so "010.1.2.3" is 10.1.2.3.
        ServerAddress address;
        if (!ParseServerText(token, std::strlen(token), address, true) ||
            !ServerAddressPossible(address))
            return;
        if (m_servers.GetCount() >= kMaxListServers && !m_servers.FindServer(address)) {
            m_bCut = true;
            return;
        }
        if (m_servers.AddServer(address))
            ++m_nRead;
    }

    CServerList& m_servers;
    std::FILE* m_file;
    IProgressView& m_progress;
    char m_szToken[256];
    long long m_nStepped = 0;
    int m_nRead = 0;
    bool m_bCut = false;
    bool m_bEnded = false;
};
} // namespace

int ReadServerList(CVarnContext& ctx, std::FILE* file, IProgressView& progress, IClock& clock,
                   bool* pbCut) {
    const long long nSize = OpenFileSize(file);
    progress.ShowProgress(static_cast<int>(std::min<long long>(nSize / 1024 + 1, 0xffff)));
    CListFileReadRun run(ctx.servers, file, progress);
    CRunDriver driver(clock, &ctx.bStop);
    driver.Add(run);
    driver.RunToEnd();
    progress.HideProgress();
    if (pbCut)
        *pbCut = run.Cut();
    return run.Read();
}
