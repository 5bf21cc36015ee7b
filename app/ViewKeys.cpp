#include "app/ViewKeys.h"

#include "app/Settings.h"
#include "platform/os/Profile.h"

namespace {
constexpr const char* kVarn = "Varn";
} // namespace

void SaveSortChoice() {
    CProfile& profile = AppProfile();
    profile.WriteInt(kVarn, "SortColumn", g_Settings.SortColumn);
    profile.WriteInt(kVarn, "SortDescending", g_Settings.SortDescending);
}

void SaveWindowPlace() {
    CProfile& profile = AppProfile();
    profile.WriteInt(kVarn, "WindowX", g_Settings.WindowX);
    profile.WriteInt(kVarn, "WindowY", g_Settings.WindowY);
    profile.WriteInt(kVarn, "WindowW", g_Settings.WindowW);
    profile.WriteInt(kVarn, "WindowH", g_Settings.WindowH);
}

namespace {
constexpr const char* kColumnsKey = "ListColumns";
constexpr const char* kSplitKey = "DetailsHeight";
constexpr const char* kDetailsKey = "DetailsShown";
} // namespace

ViewLayout LoadViewLayout() {
    const CProfile& profile = AppProfile();
    ViewLayout layout;
    layout.columns = profile.GetString(kVarn, kColumnsKey, "");
    layout.nPaneHeight = profile.GetInt(kVarn, kSplitKey, 0);
    if (layout.nPaneHeight < 0 || layout.nPaneHeight > 10000)
        layout.nPaneHeight = 0;
    layout.bDetailsShown = profile.GetInt(kVarn, kDetailsKey, 0) != 0;
    return layout;
}

void SaveViewLayout(const ViewLayout& layout) {
    CProfileEdit edit = AppProfile().Edit();
    edit.SetString(kVarn, kColumnsKey, layout.columns.c_str());
    edit.SetInt(kVarn, kSplitKey, layout.nPaneHeight);
    edit.SetInt(kVarn, kDetailsKey, layout.bDetailsShown ? 1 : 0);
    edit.Commit();
}
