// The list sources of an update run: which are enabled, the run that reads
// each, and what the user sees of it.
#pragma once

#include "app/HubFacts.h"
#include "servers/ServerAddress.h"
#include "sources/ListHostNames.h"
#include "sources/SourceRun.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRunDriver;
class IStatusView;
struct RunFailures;
struct Settings;
struct CVarnContext;

struct ListSource {
    enum class Kind { Finger, Http, Hub };
    Kind kind;
    const char* pszAddress;
};

// Every enabled source, in the fixed order of the "Server Source" page.
std::vector<ListSource> EnabledListSources(const Settings& s);

// The run that reads one source; it begins at once.
std::unique_ptr<CSourceRun> MakeSourceRun(const ListSource& source);

// Shows in the status line what the run has said since the last call and,
// once it has ended, its failure as the user always saw it: in the status
// line, or, for a fault of this machine, in a box. The box's text goes to
// heldBoxes, to be shown once the command's runs have ended, since a box is
// never opened while runs are live. True once it ended fetched.
bool ShowSourceRun(IStatusView& status, CSourceRun& run, std::vector<std::string>& heldBoxes);

// The boxes held while the runs went on, one after another.
void ShowHeldBoxes(const std::vector<std::string>& heldBoxes);

// The addresses a source's text lists, in their order, each once, as
// ExtractAddresses would add them.
std::vector<ServerAddress> ScanAddresses(const char* text);

// The enabled sources on a command's driver, all asked at once beside the
// other runs. What each says reaches the status line in the sources' fixed
// order (a source's texts wait until those before it have ended), and the
// addresses of a source go to the caller the turn it ends.
class CSourceSet {
public:
    CSourceSet(IStatusView& status, CRunDriver& driver, RunFailures& failures,
               const Settings& settings);
    ~CSourceSet();
    CSourceSet(const CSourceSet&) = delete;
    CSourceSet& operator=(const CSourceSet&) = delete;

    // Call after every turn: hands the addresses of each source that has
    // just ended fetched to onFetched, and shows what the sources said.
    void Update(const std::function<void(const std::vector<ServerAddress>&)>& onFetched);
    bool Ended() const;
    // A source was read to its end.
    bool AnyFetched() const { return m_bFetched; }
    // The addresses of every fetched source, the sources in their fixed order.
    std::vector<ServerAddress> AddressesInOrder() const;
    // What the hub told of a server it listed, or null.
    const HubFacts* HubFactsOf(const ServerAddress& address) const;
    // The failures that want a box, held until the command's runs end.
    const std::vector<std::string>& HeldBoxes() const { return m_heldBoxes; }

private:
    struct Source {
        const char* pszAddress = "";
        bool bHub = false;
        std::unique_ptr<CSourceRun> run;
        bool bTaken = false;                     // its addresses went to the caller
        std::unique_ptr<CHostNameLookups> names; // the servers it names by host name
        bool bNamesTaken = false;
        std::vector<ServerAddress> addresses;
        std::vector<HubFacts> nameFacts; // the hub's, one per name looked up
    };
    // The servers a source's text lists: its addresses, and the names to look up.
    void Scan(Source& source, std::vector<NamedServer>& names);
    IStatusView& m_status;
    CRunDriver& m_driver;
    RunFailures& m_failures;
    const Settings& m_settings;
    std::vector<Source> m_sources;
    std::size_t m_nShown = 0; // sources whose status lines are all shown
    int m_nNotFound = 0;      // host names of the sources that did not resolve
    bool m_bFetched = false;
    std::unordered_map<ServerAddress, HubFacts> m_hubFacts;
    std::vector<std::string> m_heldBoxes;
};
