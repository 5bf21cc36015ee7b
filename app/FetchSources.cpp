// The update run's first half: every enabled list source, fetched in turn
// and scanned for server addresses at once.
#include "app/FetchSources.h"

#include "app/RunDriver.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/RunControl.h"
#include "servers/ServerList.h"
#include "sources/BuiltinSources.h"
#include "sources/ExtractAddresses.h"
#include "sources/ListHostNames.h"
#include "sources/ListSources.h"
#include "sources/MasterReply.h"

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

// The servers a list names by host name, looked up on the loop and added;
// the names not found are counted, not silently lost.
void AddNamedServers(CRunDriver& driver, const std::string& text, int& nNotFound) {
    std::vector<NamedServer> names = FindHostNames(text.c_str());
    if (names.empty())
        return;
    CHostNameLookups lookups(std::move(names), 10 * g_Settings.QueryResp);
    driver.Add(lookups);
    driver.RunToEnd([] {});
    driver.Remove(lookups);
    lookups.Stop(); // what a stop left unanswered counts as not found
    for (const ServerAddress& address : lookups.Found())
        // A list from afar naming loopback names no server of ours.
        if (MasterEntryUsable(address, false))
            g_ServerList.AddServer(address);
    nNotFound += lookups.NotFound();
}

int FetchSources() {
    CRunDriver driver;
    int bFound = 0;
    int nNotFound = 0;
    bool bFirst = true;
    for (const ListSource& source : EnabledListSources()) {
        // The caller has just cleared the flag, so the first source is always
        // tried; after a stop the rest are not.
        if (!bFirst && g_bAbort)
            break;
        bFirst = false;
        const std::unique_ptr<CSourceRun> run = MakeSourceRun(source);
        RunSources(driver, {run.get()});
        if (run->Fetched()) {
            bFound = 1;
            ExtractAddresses(g_ServerList, run->Text().c_str());
            if (!g_bAbort)
                AddNamedServers(driver, run->Text(), nNotFound);
        }
    }
    if (nNotFound > 0) {
        char text[64];
        FormatText(text, sizeof text, nNotFound == 1 ? "%d name not found" : "%d names not found",
                   nNotFound);
        SetStatus(text);
    }
    return bFound && !g_bAbort ? 1 : 0;
}
