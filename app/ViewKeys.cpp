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
