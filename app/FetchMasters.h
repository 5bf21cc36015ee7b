#pragma once

#include "platform/os/Clock.h"
#include "servers/ServerInfo.h"
#include "sources/MasterReply.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMasterQuery;
class IStatusView;
struct RunFailures;
struct Settings;
struct CVarnContext;

// Tells of the queries in their order, whatever order they end in: the one
// whose turn it is shows that it is looked up or waited for, and once it
// has ended, its result; then the next one's turn comes.
class CMasterReport {
public:
    CMasterReport(IStatusView& status, const std::vector<CMasterQuery*>& queries, bool bShowResults,
                  RunFailures& failures);

    // Reports what has become due; onEnded gets each ended query in order.
    // A stopped query ends the report where it is.
    void Update(const std::function<void(CMasterQuery&)>& onEnded);
    // Every query has been reported.
    bool Ended() const { return m_nNext >= m_queries.size(); }

private:
    enum class Shown { Nothing, LookingUp, Waiting };

    static bool Asked(const CMasterQuery& query);
    void ShowWaiting(const CMasterQuery& query);

    IStatusView& m_status;
    std::vector<CMasterQuery*> m_queries;
    bool m_bShowResults;
    RunFailures& m_failures;
    std::size_t m_nNext = 0;
    Shown m_state = Shown::Nothing;
};

// True when a master switch is on and its host is set.
bool AnyMasterEnabled(const Settings& s);

// The query of one master host with the profile's games and waits, just
// started (its name is being looked up).
std::unique_ptr<CMasterQuery> MakeMasterQuery(const Settings& s, const char* pszHost, IClock& clock,
                                              MasterProtocol protocol = MasterProtocol::DpMaster);

// A server a master listed: the family the master tells goes into its
// record while none is known from an answer. Null is passed over.
void NoteListedFamily(CServerInfo* info, ProtocolFamily family);

// The enabled masters of the profile in their order, each as a query just
// started.
std::vector<std::unique_ptr<CMasterQuery>> MakeEnabledMasterQueries(const Settings& s,
                                                                    IClock& clock);

// What came of a finished query, for the status line: "host: 120 servers".
std::string MasterResultText(const CMasterQuery& query);
