// What the QuakeWorld hub tells of its servers, kept beside the addresses
// it lists until each record is made: the record then starts as a
// QuakeWorld server with the hub's country and QTV stream, and the server's
// own answer follows in the pass (the hub's players are minutes old).
#pragma once

#include "servers/ServerAddress.h"
#include "sources/HubServers.h"
#include "sources/ListHostNames.h"

#include <string>
#include <unordered_map>
#include <vector>

class CServerInfo;

struct HubFacts {
    std::string country;   // two capital letters, or ""
    std::string qtvStream; // "<id>@host:port", or ""
};

// The hub's servers split by how they are named: dotted addresses at once,
// host names for the lookups, each with what the hub told.
struct HubList {
    std::vector<ServerAddress> addresses;
    std::vector<NamedServer> names;
    std::vector<HubFacts> nameFacts; // one per name
    std::unordered_map<ServerAddress, HubFacts> facts;
};

HubList SplitHubServers(const std::vector<HubServer>& servers);

// The record is a QuakeWorld server; the hub's country, newer than the
// location database, takes the database's place, and its stream is kept.
void ApplyHubFacts(CServerInfo& info, const HubFacts& facts);
