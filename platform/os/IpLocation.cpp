/*
 * Finds the country of an address in a libloc database and turns country codes into names and
 * continents. Open makes the context first and the database from it, and hands out an object only
 * when both exist, so the lookups use the database handle unchecked. What a lookup gets from
 * libloc is a counted reference: the strings are copied out before it is given back.
 */
#include "platform/os/IpLocation.h"

// Only libloc.h declares its functions for C++ itself.
extern "C" {
#include <libloc/country.h>
#include <libloc/database.h>
#include <libloc/libloc.h>
#include <libloc/network.h>
}

#include <netinet/in.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Owns both libloc handles. The database goes before the context it was made from, and the null
// checks let Open drop a half-built Impl when it fails.
struct CIpLocation::Impl {
    loc_ctx* ctx = nullptr;
    loc_database* db = nullptr;
    ~Impl() {
        if (db)
            loc_database_unref(db);
        if (ctx)
            loc_unref(ctx);
    }
};

namespace {
// libloc's own messages go nowhere: a failure is told by Open's reason.
void Quiet(loc_ctx*, int, const char*, int, const char*, const char*, va_list) {}

// The lookup takes an in6_addr for both families. For IPv4, bytes 0 to 9 stay zero, 10 and 11 are
// 0xff, and the four address bytes fill 12 to 15.
in6_addr Mapped(const NetIp& address) {
    in6_addr out{};
    if (address.bIpv6) {
        std::memcpy(out.s6_addr, address.bytes.data(), sizeof out.s6_addr);
        return out;
    }
    // IPv4 as v4-mapped, as the database keeps it.
    out.s6_addr[10] = 0xff;
    out.s6_addr[11] = 0xff;
    std::memcpy(out.s6_addr + 12, address.bytes.data(), 4);
    return out;
}

// Null becomes an empty string. The cast to unsigned char is needed because toupper is undefined
// for negative char values.
std::string Upper(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

CIpLocation::CIpLocation(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CIpLocation::~CIpLocation() = default;

std::unique_ptr<CIpLocation> CIpLocation::Open(const char* path, std::string* pReason) {
    const auto fail = [&](const std::string& why) {
        if (pReason)
            *pReason = why;
        return std::unique_ptr<CIpLocation>();
    };
    std::FILE* file = std::fopen(path, "re");
    if (!file)
        return fail(std::string(path) + ": " + std::strerror(errno));
    auto impl = std::make_unique<Impl>();
    if (loc_new(&impl->ctx) != 0) {
        std::fclose(file);
        return fail("the location library could not start");
    }
    loc_set_log_fn(impl->ctx, Quiet);
    // The database maps the file; the stream may close after.
    const int nError = loc_database_new(impl->ctx, &impl->db, file);
    std::fclose(file);
    if (nError != 0 || !impl->db) {
        // Cleared so that the destructor of Impl does not unref whatever a failed call left in the
        // pointer.
        impl->db = nullptr;
        return fail(std::string(path) + ": not a location database");
    }
    return std::unique_ptr<CIpLocation>(new CIpLocation(std::move(impl)));
}

std::string CIpLocation::CountryOf(const NetIp& address) const {
    const in6_addr mapped = Mapped(address);
    loc_network* network = nullptr;
    if (loc_database_lookup(m_impl->db, &mapped, &network) != 0 || !network)
        return "";
    // Copied before the network is released, since the string may live inside it.
    std::string code = Upper(loc_network_get_country_code(network));
    loc_network_unref(network);
    // Special codes (anycast, satellite, ...) name no country.
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return "";
    return code;
}

CIpLocation::Country CIpLocation::CountryNamed(const std::string& code) const {
    Country out;
    loc_country* country = nullptr;
    // A code of another length is turned away before libloc sees it and gives the same empty
    // Country as an unknown one.
    if (code.size() != 2 || loc_database_get_country(m_impl->db, &country, code.c_str()) != 0 ||
        !country)
        return out;
    out.code = Upper(loc_country_get_code(country));
    const char* name = loc_country_get_name(country);
    out.name = name ? name : "";
    out.continent = Upper(loc_country_get_continent_code(country));
    loc_country_unref(country);
    return out;
}

// The match is exact, so the code must be upper case, as CountryNamed returns it; "AN" is not in
// the table and gives "".
const char* ContinentName(const std::string& code) {
    struct Continent {
        const char* code;
        const char* name;
    };
    static constexpr Continent kContinents[] = {
        {"EU", "Europe"},  {"NA", "North America"}, {"SA", "South America"},
        {"OC", "Oceania"}, {"AS", "Asia"},          {"AF", "Africa"},
    };
    for (const Continent& c : kContinents)
        if (code == c.code)
            return c.name;
    return "";
}
