// The values that each integer setting may take, bounds included: one table
// for the loader, which gives a value outside its range the default, and
// for the configuration sheet, which refuses such a value.
#pragma once

#include "servers/ServerOrder.h"

#include <climits>

struct SettingRange {
    int nMin;
    int nMax;

    constexpr bool Holds(int value) const { return value >= nMin && value <= nMax; }
};

namespace settingrange {
// Check boxes store only 0 and 1.
inline constexpr SettingRange kFlag{0, 1};
// The ping limit of the filter is any whole number.
inline constexpr SettingRange kPingTime{INT_MIN, INT_MAX};
inline constexpr SettingRange kTimeOuts{1, 100};
inline constexpr SettingRange kNbrPings{1, 100};
inline constexpr SettingRange kPingResp{100, 2000};
inline constexpr SettingRange kQueryResp{100, 2000};
inline constexpr SettingRange kMaxProbes{1, 1000};
inline constexpr SettingRange kSendRate{50, 20000};
// Which address family the list shows: both, IPv4 only, IPv6 only.
inline constexpr SettingRange kAddrFamily{0, 2};
// Every continent, or one of the six of app/CountryFilter.h.
inline constexpr SettingRange kContinent{0, 6};
// The list's order: a column of servers/ServerOrder.h.
inline constexpr SettingRange kSortColumn{0, kSortColumnCount - 1};
// The main window's place; a size of 0 means none kept yet.
inline constexpr SettingRange kWindowPlace{INT_MIN, INT_MAX};
inline constexpr SettingRange kWindowSize{0, INT_MAX};
// A favourite's player count worth telling; 0: none is.
inline constexpr SettingRange kNotifyCount{0, 64};
// Minutes between two probes of the watch; 0: it is off.
inline constexpr SettingRange kWatchMinutes{0, 60};
} // namespace settingrange
