// The update run's first half: every enabled list source, fetched in turn
// and scanned for server addresses at once.
#include "app/FetchSources.h"

#include "app/RunDriver.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/os/MessageBox.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"
#include "sources/BuiltinSources.h"
#include "sources/ExtractAddresses.h"
#include "sources/ListSources.h"

std::vector<ListSource> EnabledListSources() {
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
        {&Settings::Finger1, {Kind::Finger, g_Settings.UserFing}},
        {&Settings::Http1, {Kind::Http, g_Settings.UserHttp1}},
        {&Settings::Http2, {Kind::Http, g_Settings.UserHttp2}},
        {&Settings::Http3, {Kind::Http, g_Settings.UserHttp3}},
    };
    std::vector<ListSource> enabled;
    for (const Slot& slot : slots)
        if (g_Settings.*slot.pEnabled)
            enabled.push_back(slot.source);
    return enabled;
}

std::unique_ptr<CSourceRun> MakeSourceRun(const ListSource& source) {
    return source.kind == ListSource::Kind::Finger ? MakeFingerSource(source.pszAddress)
                                                   : MakeHttpSource(source.pszAddress);
}

bool ShowSourceRun(CSourceRun& run) {
    for (const std::string& text : run.TakeStatuses())
        SetStatus(text.c_str());
    if (!run.Finished() || run.Failure().empty())
        return run.Finished() && run.Fetched();
    if (run.FailedHere())
        MessageBox(run.Failure().c_str(), kVersionText, MB_OK | MB_ICONERROR);
    else
        SetStatus(run.Failure().c_str());
    return false;
}

bool RunSources(CRunDriver& driver, const std::vector<CSourceRun*>& runs) {
    std::vector<bool> shown(runs.size(), false);
    // A failure is shown once, when its run ends.
    const auto show = [&] {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (shown[i])
                continue;
            ShowSourceRun(*runs[i]);
            shown[i] = runs[i]->Finished();
        }
    };
    for (CSourceRun* run : runs)
        driver.Add(*run);
    show();
    const bool bEnded = driver.RunToEnd(show);
    show();
    for (CSourceRun* run : runs)
        driver.Remove(*run);
    return bEnded;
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
    return {addresses.rbegin(), addresses.rend()};
}

CSourceChain::CSourceChain(CRunDriver& driver) : m_driver(driver), m_sources(EnabledListSources()) {
    StartNext();
}

CSourceChain::~CSourceChain() {
    if (m_run)
        m_driver.Remove(*m_run);
}

void CSourceChain::StartNext() {
    if (m_nNext >= m_sources.size())
        return;
    m_run = MakeSourceRun(m_sources[m_nNext++]);
    m_driver.Add(*m_run);
    ShowSourceRun(*m_run);
}

void CSourceChain::Update(const std::function<void(const std::vector<ServerAddress>&)>& onFetched) {
    while (m_run) {
        ShowSourceRun(*m_run);
        if (!m_run->Finished())
            return;
        m_driver.Remove(*m_run);
        const std::unique_ptr<CSourceRun> ended = std::move(m_run);
        // A stopped fetch is not scanned.
        if (ended->Fetched() && !g_bAbort) {
            m_bFetched = true;
            onFetched(ScanAddresses(ended->Text().c_str()));
        }
        if (!g_bAbort)
            StartNext();
    }
}

int FetchSources() {
    CRunDriver driver;
    CSourceChain chain(driver);
    const auto add = [](const std::vector<ServerAddress>& addresses) {
        for (const ServerAddress& address : addresses)
            g_ServerList.AddServer(address);
    };
    // A source may end before the first turn (a name that is no host).
    chain.Update(add);
    driver.RunToEnd([&] { chain.Update(add); });
    return chain.AnyFetched() && !g_bAbort ? 1 : 0;
}
