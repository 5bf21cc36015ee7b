// The program's texts that more than one place shows or that tests read.
#pragma once

#include "VarnVersion.h"

constexpr const char* kAboutEntryText = "&About Varn...";
constexpr const char* kSocketsFailedText = "Network sockets initialization failed.";
// %s: the program's own path, for the setcap line.
constexpr const char* kIcmpUnavailableText =
    "Unable to open an ICMP echo socket! Allow ping sockets for every group with\n"
    "sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"\n"
    "or let this program open raw sockets with\n"
    "sudo setcap cap_net_raw+ep %s.\n"
    "Until then every server is probed with the query alone, and its round\n"
    "trip is shown as the ping.";
constexpr const char* kSettingsCaptionText = "Varn Settings";
constexpr const char* kNoSelectionText = "You haven't selected any servers yet!";
// %s: the profile's path.
constexpr const char* kAlreadyRunningText =
    "Varn is already running with the profile %s: close that window first, so that neither "
    "one saves over the other's servers and favourites.";

constexpr const char* kVersionText = "Varn " VARN_VERSION;
