// The list sources of an update run: which are enabled, the run that reads
// each, and what the user sees of it.
#pragma once

#include "servers/ServerAddress.h"
#include "sources/SourceRun.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CRunDriver;

struct ListSource {
    enum class Kind { Finger, Http };
    Kind kind;
    const char* pszAddress;
};

// Every enabled source, in the fixed order of the "Server Source" page.
std::vector<ListSource> EnabledListSources();

// The run that reads one source; it begins at once.
std::unique_ptr<CSourceRun> MakeSourceRun(const ListSource& source);

// Shows in the status line what the run has said since the last call and,
// once it has ended, its failure as the user always saw it (the status line,
// or a box for a fault of this machine). True once it ended fetched.
bool ShowSourceRun(CSourceRun& run);

// Takes the runs, all on the one driver, to their end or a stop, showing each
// after every turn. False when stopped.
bool RunSources(CRunDriver& driver, const std::vector<CSourceRun*>& runs);

// The addresses a source's text lists, in their order, each once, as
// ExtractAddresses would add them.
std::vector<ServerAddress> ScanAddresses(const char* text);

// The enabled sources on a command's driver, one after another in their
// fixed order (so their status lines keep it), each started once the one
// before has ended and none after a stop. Meant to run beside other runs.
class CSourceChain {
public:
    explicit CSourceChain(CRunDriver& driver);
    ~CSourceChain();
    CSourceChain(const CSourceChain&) = delete;
    CSourceChain& operator=(const CSourceChain&) = delete;

    // Call after every turn: shows what the running source said and, once
    // it has ended fetched, hands the addresses of its text to onFetched;
    // then starts the next.
    void Update(const std::function<void(const std::vector<ServerAddress>&)>& onFetched);
    bool Ended() const { return !m_run; }
    // A source was read to its end.
    bool AnyFetched() const { return m_bFetched; }

private:
    void StartNext();

    CRunDriver& m_driver;
    std::vector<ListSource> m_sources;
    std::size_t m_nNext = 0;
    std::unique_ptr<CSourceRun> m_run;
    bool m_bFetched = false;
};

// Fetches every enabled source in its fixed order, one after another, and
// scans each text fetched. Returns 1 when at least one source was fetched
// and no stop was requested, else 0.
int FetchSources();
