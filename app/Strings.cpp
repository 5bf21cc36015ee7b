#include "app/Strings.h"

const char* LoadString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About Varn...";
    case IDS_SOCKETS_INIT_FAILED:
        return "Network sockets initialization failed.";
    case IDS_ICMP_UNAVAILABLE:
        return "Unable to open an ICMP echo socket! Allow ping sockets "
               "(net.ipv4.ping_group_range) or grant CAP_NET_RAW.";
    case IDS_PROPSHT_CAPTION:
        return "Varn Settings";
    case IDS_NO_SELECTION:
        return "You haven't selected any servers yet!";
    default:
        return "";
    }
}
