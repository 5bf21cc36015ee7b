/*
 * Keeps the view's own choices in the profile, apart from the rest of the settings. Each save
 * compares its values with a snapshot of the profile first and opens an edit only when one
 * differs. The sort and relay switches go through WriteViewKeys; the window's place and the layout
 * are saved together by a function of their own, because the columns are text and that helper
 * takes integers only.
 */
#include "app/ViewKeys.h"

#include "app/Settings.h"
#include "platform/os/Profile.h"

#include <climits>

namespace {
constexpr const char* kVarn = "Varn";

struct ViewKey {
    const char* key;
    int value;
};

// Every replacement of the profile syncs the file and its directory, which
// on a busy disk takes a good part of a second, and quitting waits for the
// window's place: the keys go in one replacement, and in none when the
// profile holds them already.
template <std::size_t N>
void WriteViewKeys(const ViewKey (&keys)[N], const char* pszSection = kVarn) {
    CProfile& profile = AppProfile();
    const CProfileSnapshot held = profile.Read();
    bool bChanged = false;
    // INT_MIN stands for a missing key, so a key not yet written counts as changed. With 0 as the
    // default, a first SortDescending of 0 would look as if it were held already and would never
    // be written.
    for (const ViewKey& k : keys)
        bChanged = bChanged || held.GetInt(pszSection, k.key, INT_MIN) != k.value;
    if (!bChanged)
        return;
    CProfileEdit edit = profile.Edit();
    for (const ViewKey& k : keys)
        edit.SetInt(pszSection, k.key, k.value);
    edit.Commit();
}
} // namespace

void SaveSortChoice(const Settings& settings) {
    const ViewKey keys[] = {
        {"SortColumn", settings.SortColumn},
        {"SortDescending", settings.SortDescending},
    };
    WriteViewKeys(keys);
}

void SaveRelaysShown(const Settings& settings) {
    const ViewKey keys[] = {{"ShowRelays", settings.ShowRelays}};
    // This key lives in a section of its own, not the default one.
    WriteViewKeys(keys, "Varn Filtering");
}

namespace {
constexpr const char* kColumnsKey = "ListColumns";
constexpr const char* kSplitKey = "DetailsHeight";
constexpr const char* kDetailsKey = "DetailsShown";
constexpr const char* kMaximizedKey = "Maximized";
} // namespace

ViewLayout LoadViewLayout() {
    const CProfile& profile = AppProfile();
    ViewLayout layout;
    layout.columns = profile.GetString(kVarn, kColumnsKey, "");
    layout.nPaneHeight = profile.GetInt(kVarn, kSplitKey, 0);
    // A height outside 0 to 10000 is taken as none kept: 10000 stays, while -1 and 10001 become 0.
    if (layout.nPaneHeight < 0 || layout.nPaneHeight > 10000)
        layout.nPaneHeight = 0;
    layout.bDetailsShown = profile.GetInt(kVarn, kDetailsKey, 0) != 0;
    layout.bMaximized = profile.GetInt(kVarn, kMaximizedKey, 0) != 0;
    return layout;
}

void SaveWindowPlaceAndLayout(const Settings& settings, const ViewLayout& layout) {
    const ViewKey place[] = {
        {"WindowX", settings.WindowX},
        {"WindowY", settings.WindowY},
        {"WindowW", settings.WindowW},
        {"WindowH", settings.WindowH},
    };
    CProfile& profile = AppProfile();
    const CProfileSnapshot held = profile.Read();
    // Missing columns and empty columns compare equal here, which loses nothing, since loading
    // gives an empty text for both. The integers use INT_MIN so that a missing key is written. The
    // two switches are compared as 1 or 0, the form they are saved in.
    bool bChanged = held.GetString(kVarn, kColumnsKey, "") != layout.columns ||
                    held.GetInt(kVarn, kSplitKey, INT_MIN) != layout.nPaneHeight ||
                    held.GetInt(kVarn, kDetailsKey, INT_MIN) != (layout.bDetailsShown ? 1 : 0) ||
                    held.GetInt(kVarn, kMaximizedKey, INT_MIN) != (layout.bMaximized ? 1 : 0);
    for (const ViewKey& k : place)
        bChanged = bChanged || held.GetInt(kVarn, k.key, INT_MIN) != k.value;
    // Quitting waits for this: one replacement, and none when nothing moved.
    if (!bChanged)
        return;
    // Once one value differs, all eight keys are set, so the place and the layout land in the same
    // commit.
    CProfileEdit edit = profile.Edit();
    for (const ViewKey& k : place)
        edit.SetInt(kVarn, k.key, k.value);
    edit.SetString(kVarn, kColumnsKey, layout.columns.c_str());
    edit.SetInt(kVarn, kSplitKey, layout.nPaneHeight);
    edit.SetInt(kVarn, kDetailsKey, layout.bDetailsShown ? 1 : 0);
    edit.SetInt(kVarn, kMaximizedKey, layout.bMaximized ? 1 : 0);
    edit.Commit();
}
