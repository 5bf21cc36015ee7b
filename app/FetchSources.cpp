// The list sources of an update run: every enabled source fetched at once
// and scanned for server addresses as it ends.
#include "app/FetchSources.h"

#include "app/BuiltinSources.h"
#include "app/Context.h"
#include "app/RunDriver.h"
#include "app/RunFailures.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "sources/ExtractAddresses.h"
#include "sources/ListHostNames.h"
#include "sources/ListSources.h"
#include "sources/MasterReply.h"

// The addresses are kept as pointers, and those of the user's own entries come from s, which must
// outlive the list and whatever holds its entries.
std::vector<ListSource> EnabledListSources(const Settings& s) {
    using Kind = ListSource::Kind;
    struct Slot {
        int Settings::*pEnabled;
        ListSource source;
    };
    const Slot slots[] = {
        {&Settings::Vornak, {Kind::Finger, kVornakSource}},
        {&Settings::Ebrisk, {Kind::Http, kEbriskSource}},
        {&Settings::Oskrel, {Kind::Finger, kOskrelSource}},
        {&Settings::Tepik, {Kind::Http, kTepikSource}},
        {&Settings::Finger1, {Kind::Finger, s.UserFing}},
        {&Settings::Http1, {Kind::Http, s.UserHttp1}},
        {&Settings::Http2, {Kind::Http, s.UserHttp2}},
        {&Settings::Http3, {Kind::Http, s.UserHttp3}},
        {&Settings::Hub, {Kind::Hub, s.HubUrl}},
    };
    std::vector<ListSource> enabled;
    for (const Slot& slot : slots)
        if (s.*slot.pEnabled)
            enabled.push_back(slot.source);
    return enabled;
}

std::unique_ptr<CSourceRun> MakeSourceRun(const ListSource& source) {
    if (source.kind == ListSource::Kind::Hub) {
        // The JSON is read whole, within the reader's own bound.
        SourceOptions options;
        options.nMaxTextBytes = HubLimits{}.nMaxBytes;
        return MakeHttpSource(source.pszAddress, options);
    }
    return source.kind == ListSource::Kind::Finger ? MakeFingerSource(source.pszAddress)
                                                   : MakeHttpSource(source.pszAddress);
}

bool ShowSourceRun(IStatusView& status, CSourceRun& run, std::vector<std::string>& heldBoxes) {
    for (const std::string& text : run.TakeStatuses())
        status.SetStatusText(text.c_str());
    // A run still going, or one that ended without a failure text, returns here; true needs both
    // Finished and Fetched.
    if (!run.Finished() || run.Failure().empty())
        return run.Finished() && run.Fetched();
    if (run.FailedHere())
        heldBoxes.push_back(run.Failure());
    else
        status.SetStatusText(run.Failure().c_str());
    return false;
}

void ShowHeldBoxes(const std::vector<std::string>& heldBoxes) {
    for (const std::string& text : heldBoxes)
        MessageBox(text.c_str(), kVersionText, BoxButtons::Ok, BoxIcon::Error);
}

std::vector<ServerAddress> ScanAddresses(const char* text) {
    // A list of its own drops the text's repeats as the store would; it
    // keeps the newest at its head, so it is read backwards.
    CServerList scratch;
    ExtractAddresses(scratch, text);
    std::vector<ServerAddress> addresses;
    addresses.reserve(static_cast<std::size_t>(scratch.GetCount()));
    for (CServerList::POSITION pos = scratch.GetHeadPosition(); pos;)
        addresses.push_back(scratch.GetNext(pos)->m_addr);
    // For a text listing A, B, C the scratch list runs C, B, A; reversing it gives back the text's
    // order.
    return {addresses.rbegin(), addresses.rend()};
}

// settings is held by reference and the sources point into it, so it must outlive this set, as
// must the driver.
CSourceSet::CSourceSet(IStatusView& status, CRunDriver& driver, RunFailures& failures,
                       const Settings& settings)
    : m_status(status), m_driver(driver), m_failures(failures), m_settings(settings) {
    for (const ListSource& source : EnabledListSources(m_settings)) {
        Source entry;
        entry.pszAddress = source.pszAddress;
        entry.bHub = source.kind == ListSource::Kind::Hub;
        entry.run = MakeSourceRun(source);
        // The driver is given the run itself, not the entry. Moving the entry into m_sources moves
        // only the owning pointer, so the run stays at its address.
        m_driver.Add(*entry.run);
        m_sources.push_back(std::move(entry));
    }
}

CSourceSet::~CSourceSet() {
    // The runs and lookups belong to this set, so they are taken off the driver before the members
    // holding them are destroyed.
    for (Source& source : m_sources) {
        m_driver.Remove(*source.run);
        if (source.names)
            m_driver.Remove(*source.names);
    }
}

bool CSourceSet::Ended() const {
    // A source counts as shown only when its name lookups have ended too. With no source enabled
    // this is true at once.
    return m_nShown >= m_sources.size();
}

void CSourceSet::Update(const std::function<void(const std::vector<ServerAddress>&)>& onFetched) {
    // Three passes: take the sources that have ended, take the name lookups that have ended, then
    // show the status lines. The first two go by what is finished, so a source's addresses may
    // reach the caller well before its status lines appear.
    for (Source& source : m_sources) {
        if (source.bTaken || !source.run->Finished())
            continue;
        // Set first, so that a later Update neither scans this source nor notes its outcome again.
        source.bTaken = true;
        // A source that said nothing is named, so the summary tells which.
        if (!m_driver.Stopped())
            NoteSourceOutcome(m_failures, source.run->Fetched(),
                              source.run->Failure().empty()
                                  ? std::string(source.pszAddress) + ": no answer"
                                  : source.run->Failure());
        // A stopped fetch is not scanned.
        if (source.run->Fetched() && !m_driver.Stopped()) {
            m_bFetched = true;
            std::vector<NamedServer> names;
            Scan(source, names);
            onFetched(source.addresses);
            // The servers it names by host name are looked up on the loop.
            if (!names.empty()) {
                // The lookups are given ten times QueryResp: 500 becomes 5000.
                source.names = std::make_unique<CHostNameLookups>(
                    std::move(names), 10 * m_settings.QueryResp, m_driver.Clock());
                m_driver.Add(*source.names);
            }
        }
    }
    for (Source& source : m_sources) {
        if (!source.names || source.bNamesTaken || !source.names->Finished())
            continue;
        source.bNamesTaken = true;
        std::vector<ServerAddress> found;
        // A list from afar naming loopback names no server of ours.
        for (std::size_t i = 0; i < source.nameFacts.size(); ++i) {
            // Entry i of nameFacts belongs to name i of the lookups, so both must keep the order
            // Scan gave them. For a source that is not a hub nameFacts is empty and this loop does
            // nothing.
            const std::optional<ServerAddress> address = source.names->FoundOf(i);
            // emplace leaves an existing entry alone: facts already stored for an address win over
            // those of a name that resolves to it later.
            if (address && MasterEntryUsable(*address, false))
                m_hubFacts.emplace(*address, source.nameFacts[i]);
        }
        for (const ServerAddress& address : source.names->Found())
            if (MasterEntryUsable(address, false))
                found.push_back(address);
        m_nNotFound += source.names->NotFound();
        // After a stop the names not found are still counted, but no address is passed on.
        if (!m_driver.Stopped()) {
            // Kept with the source as well, so that AddressesInOrder includes the servers found by
            // name.
            source.addresses.insert(source.addresses.end(), found.begin(), found.end());
            onFetched(found);
        }
    }
    // Only the source at m_nShown may speak. If the first is still running when the second ends,
    // the second's texts stay in its run until the first is done.
    while (m_nShown < m_sources.size()) {
        const Source& source = m_sources[m_nShown];
        ShowSourceRun(m_status, *source.run, m_heldBoxes);
        // A source that was not fetched has no lookups to wait for, so it is passed in this same
        // call and its failure is shown or held just once.
        if (!source.run->Finished() || (source.names && !source.bNamesTaken))
            return;
        ++m_nShown;
        // m_nShown reaches the full count once, so the total appears a single time, after the last
        // source's own lines.
        if (m_nShown == m_sources.size() && m_nNotFound > 0) {
            m_status.SetStatusText((std::to_string(m_nNotFound) +
                                    (m_nNotFound == 1 ? " name not found" : " names not found"))
                                       .c_str());
        }
    }
}

void CSourceSet::Scan(Source& source, std::vector<NamedServer>& names) {
    const std::string& text = source.run->Text();
    if (!source.bHub) {
        source.addresses = ScanAddresses(text.c_str());
        names = FindHostNames(text.c_str());
        return;
    }
    std::vector<HubServer> servers;
    std::string reason;
    if (!ReadHubServers(text, servers, reason)) {
        // Written at once, outside the sources' fixed order. The addresses stay empty, so Update
        // hands the caller an empty vector, though the source still counts as fetched.
        m_status.SetStatusText((std::string(source.pszAddress) + ": " + reason).c_str());
        return;
    }
    HubList list = SplitHubServers(servers);
    source.addresses = std::move(list.addresses);
    // insert keeps what is already there, so the first facts stored for an address stay.
    m_hubFacts.insert(list.facts.begin(), list.facts.end());
    names = std::move(list.names);
    source.nameFacts = std::move(list.nameFacts);
}

const HubFacts* CSourceSet::HubFactsOf(const ServerAddress& address) const {
    const auto it = m_hubFacts.find(address);
    // The pointer leads into m_hubFacts. Later insertions do not move the elements of an
    // unordered_map and nothing here erases any, so it holds as long as this set does.
    return it == m_hubFacts.end() ? nullptr : &it->second;
}

std::vector<ServerAddress> CSourceSet::AddressesInOrder() const {
    std::vector<ServerAddress> all;
    // Repeats are dropped within one text only: a server listed by two sources appears twice.
    // Within a source, servers found by name follow those listed by address.
    for (const Source& source : m_sources)
        all.insert(all.end(), source.addresses.begin(), source.addresses.end());
    return all;
}
