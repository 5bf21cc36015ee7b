// The update run's first half: every enabled list source, fetched in turn
// and scanned for server addresses at once.
#include "app/FetchSources.h"

#include "app/RunDriver.h"
#include "app/RunFailures.h"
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

int FetchSources() {
    CRunDriver driver;
    int bFound = 0;
    bool bFirst = true;
    for (const ListSource& source : EnabledListSources()) {
        // The caller has just cleared the flag, so the first source is always
        // tried; after a stop the rest are not.
        if (!bFirst && g_bAbort)
            break;
        bFirst = false;
        const std::unique_ptr<CSourceRun> run = MakeSourceRun(source);
        RunSources(driver, {run.get()});
        // A source that said nothing is named, so the summary tells which.
        if (!g_bAbort)
            NoteSourceOutcome(run->Fetched(), run->Failure().empty()
                                                  ? std::string(source.pszAddress) + ": no answer"
                                                  : run->Failure());
        if (run->Fetched()) {
            bFound = 1;
            ExtractAddresses(g_ServerList, run->Text().c_str());
        }
    }
    return bFound && !g_bAbort ? 1 : 0;
}
