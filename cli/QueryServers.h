// The servers varn-query probes, each once, with where it was found.
#pragma once

#include "servers/ServerAddress.h"
#include "servers/ServerInfo.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct QueryServers {
    std::vector<std::unique_ptr<CServerInfo>> records;
    // Where each record was found.
    std::unordered_map<const CServerInfo*, std::string> sources;
    std::unordered_set<ServerAddress> seen;

    // An argument that no server can have is left out, and said so: a
    // typed address does not vanish without a word.
    void Add(const std::string& text, const char* pszSource);
    // The first source to name a server keeps it; null for a repeat or an
    // address no server can have.
    CServerInfo* Add(const ServerAddress& address, const std::string& source);
    const char* SourceOf(const CServerInfo* info) const;
};

// The list file is opened as the window opens it: a FIFO, a device or a
// huge file is refused with its reason, and so are the servers beyond the
// most a list may hold.
bool ReadQueryList(const std::string& path, QueryServers& servers, std::string& reason);
