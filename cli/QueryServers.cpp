/*
 * Gathers the servers to probe into one set without repeats, from typed text, list files and other
 * callers. Each path ends in the address overload of Add, which keeps seen, sources and records in
 * step. Records live on the heap, so the pointers handed out, which are also the keys of sources,
 * outlast growth of the vector.
 */
#include "cli/QueryServers.h"

#include "app/Countries.h"
#include "app/ListFileRead.h"
#include "cli/QueryArgs.h"
#include "launch/ListFileReader.h"
#include "platform/os/BoundedText.h"
#include "platform/os/ReadableFile.h"

#include <cstdio>

void QueryServers::Add(const std::string& text, const char* pszSource) {
    std::string dotted;
    ServerAddress address;
    if (!ParseAddressAndPort(text, dotted, address))
        return;
    if (!ServerAddressPossible(address)) {
        std::fprintf(stderr,
                     "varn-query: %s left out: no server has a multicast, broadcast or "
                     "0.0.0.0/8 address\n",
                     text.c_str());
        return;
    }
    Add(address, pszSource);
}

CServerInfo* QueryServers::Add(const ServerAddress& address, const std::string& source) {
    // The order matters: an impossible address never enters seen, and the insert itself is the
    // test for a repeat.
    if (!ServerAddressPossible(address) || !seen.insert(address).second)
        return nullptr;
    auto info = std::make_unique<CServerInfo>();
    info->m_addr = address;
    const std::string country = CountryOf(address);
    if (country.size() == 2)
        CopyText(info->m_szCountry, country.c_str());
    // The key is taken before the move below, which leaves info null.
    sources.emplace(info.get(), source);
    records.push_back(std::move(info));
    return records.back().get();
}

const char* QueryServers::SourceOf(const CServerInfo* info) const {
    const auto found = sources.find(info);
    return found == sources.end() ? "" : found->second.c_str();
}

bool ReadQueryList(const std::string& path, QueryServers& servers, std::string& reason) {
    std::FILE* file = OpenRegularFile(path.c_str(), kMaxListFileBytes, reason);
    if (!file)
        return false;
    // The limit counts only what this file adds, not servers that were there before.
    const std::size_t nBefore = servers.records.size();
    bool bCut = false;
    char token[64];
    ReadListTokens(file, token, sizeof token, [&](const char* t) {
        std::string dotted;
        ServerAddress address;
        // Skipped tokens are passed over before the limit is tested, so repeats after a full list
        // do not mark it as cut.
        if (!ParseAddressAndPort(t, dotted, address) || !ServerAddressPossible(address) ||
            servers.seen.count(address))
            return true;
        if (servers.records.size() - nBefore >= static_cast<std::size_t>(kMaxListServers)) {
            bCut = true;
            return false;
        }
        servers.Add(address, "list");
        return true;
    });
    std::fclose(file);
    if (bCut)
        std::fprintf(stderr,
                     "varn-query: %s names more than %d servers, the most a list may hold: only "
                     "the first %d are probed\n",
                     path.c_str(), kMaxListServers, kMaxListServers);
    // A cut list still counts as read; its first servers stay.
    return true;
}
