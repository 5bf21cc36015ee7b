/*
 * One database handle and one note string are shared by all the functions here. OpenCountries sets
 * both, the lookups only read the handle, and CloseCountries drops it. A lookup before opening or
 * after closing gives empty results.
 */
#include "app/Countries.h"

#include <memory>

namespace {
// Start-up state: opened before the window, closed after it.
std::unique_ptr<CIpLocation> g_pLocation;
std::string g_note;
} // namespace

bool OpenCountries(const char* path) {
    std::string why;
    g_pLocation = CIpLocation::Open(path, &why);
    if (!g_pLocation) {
        g_note = "No countries: " + why + " (Debian's libloc-database holds one).";
        return false;
    }
    g_note.clear();
    return true;
}

std::string CountryOf(const ServerAddress& address) {
    if (!g_pLocation)
        return "";
    NetIp ip;
    ip.bIpv6 = !address.IsIpv4();
    ip.bytes = address.AddressBytes();
    return g_pLocation->CountryOf(ip);
}

void CloseCountries() {
    // The note stays as it was, so after closing it no longer tells whether lookups work.
    g_pLocation.reset();
}

const std::string& CountriesNote() {
    return g_note;
}

CIpLocation::Country CountryNamed(const std::string& code) {
    return g_pLocation ? g_pLocation->CountryNamed(code) : CIpLocation::Country{};
}

std::string ContinentOf(const std::string& code) {
    return CountryNamed(code).continent;
}
