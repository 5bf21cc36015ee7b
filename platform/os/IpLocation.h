// Where an address is: the system's IP location database (libloc), opened
// once and read in place, so a lookup takes microseconds and needs no
// thread.
#pragma once

#include "platform/os/NetIp.h"

#include <memory>
#include <string>

// The database Debian's libloc-database installs, kept current by the
// location package's timer where the user has it.
constexpr const char* kIpLocationDatabase = "/var/lib/location/database.db";

class CIpLocation {
public:
    struct Country {
        std::string code;      // two letters, upper case
        std::string name;      // "Germany"
        std::string continent; // two letters: EU, NA, SA, OC, AS, AF, AN
    };

    // Null when the database cannot be opened or read; *pReason says why.
    static std::unique_ptr<CIpLocation> Open(const char* path, std::string* pReason = nullptr);
    ~CIpLocation();
    CIpLocation(const CIpLocation&) = delete;
    CIpLocation& operator=(const CIpLocation&) = delete;

    // The two-letter code of the country the address is in, "" where the
    // database names none (private, loopback and unassigned addresses).
    std::string CountryOf(const NetIp& address) const;
    // The country's name and continent, as the database has them; empty
    // fields for a code it does not know.
    Country CountryNamed(const std::string& code) const;

private:
    struct Impl;
    explicit CIpLocation(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The continent's name for a two-letter continent code ("Europe" for EU),
// "" for one that is not among the six filtered by.
const char* ContinentName(const std::string& code);
