/*
 * Maps a text id to its English wording. The results are string literals, so they stay valid for
 * the whole run and the caller must not free them. Two of them hold a %s and need one string
 * argument when formatted.
 */
#include "app/Strings.h"

const char* LoadString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About Varn...";
    case IDS_SOCKETS_INIT_FAILED:
        return "Network sockets initialization failed.";
    case IDS_ICMP_UNAVAILABLE:
        // %s: the program's own path, for the setcap line.
        return "Unable to open an ICMP echo socket! Allow ping sockets for every group with\n"
               "sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"\n"
               "or let this program open raw sockets with\n"
               "sudo setcap cap_net_raw+ep %s.\n"
               "Until then every server is probed with the query alone, and its round\n"
               "trip is shown as the ping.";
    case IDS_PROPSHT_CAPTION:
        return "Varn Settings";
    case IDS_NO_SELECTION:
        return "You haven't selected any servers yet!";
    case IDS_ALREADY_RUNNING:
        // %s: the profile's path.
        return "Varn is already running with the profile %s: close that window first, "
               "so that neither one saves over the other's servers and favourites.";
    // An id without a text gives an empty string, not null, so callers can use the result
    // untested.
    default:
        return "";
    }
}
