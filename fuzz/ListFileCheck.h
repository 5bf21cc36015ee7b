// What reading a server list file must hold for any content: each token
// fits the reader's buffer, holds no separator, comes from the file, the
// records made from the server texts are the tokens themselves, and a server
// text with an address no server can have makes no record.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "launch/ListFileReader.h"
#include "servers/ServerAddress.h"
#include "servers/ServerList.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace fuzzcheck {

inline std::string CheckListFile(const std::uint8_t* data, std::size_t size) {
    // A list of its own for each input, gone with it.
    CServerList store;
    std::FILE* file = std::tmpfile();
    if (!file)
        return {};
    if (size && std::fwrite(data, 1, size, file) != size) {
        std::fclose(file);
        return {};
    }
    std::rewind(file);
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::string failure;
    std::set<std::string> taken;
    std::set<std::string> impossible;
    std::size_t nLetters = 0;
    int nTokens = 0;
    char buffer[256];
    const int nSkipped =
        ReadListTokens(file, buffer, sizeof buffer, [&](const char* token) -> bool {
            ++nTokens;
            const std::size_t length = strnlen(token, sizeof buffer);
            nLetters += length;
            if (length == 0 || length >= sizeof buffer) {
                failure = "token of " + std::to_string(length) + " characters";
                return true;
            }
            for (const char* p = token; *p; ++p)
                if (std::strchr(" \t\n\r\f\v", *p))
                    failure = "separator inside a token";
            if (content.find(token) == std::string::npos)
                failure = "token not in the file";
            // As Load reads it: a server text, parts with leading zeros allowed.
            ServerAddress address;
            if (ParseServerText(token, length, address, true)) {
                store.AddServer(address);
                (ServerAddressPossible(address) ? taken : impossible).insert(token);
            }
            return true;
        });
    std::fclose(file);
    if (!failure.empty())
        return failure;
    if (nSkipped < 0 || nLetters + static_cast<std::size_t>(nTokens) > size + 1)
        return "more token text than file";
    // Every server text became one record, kept in its plain form.
    std::set<std::string> servers;
    for (const std::string& t : taken) {
        ServerAddress address;
        ParseServerText(t.c_str(), t.size(), address, true);
        const std::string plain = ServerText(address);
        servers.insert(plain);
        const CServerInfo* info = store.FindServer(address);
        if (!info)
            return "token without its record: " + t;
        // The plain form reads back as the same server, strictly.
        ServerAddress again;
        if (!ParseServerText(plain.c_str(), plain.size(), again) || !(again == info->m_addr))
            return "record not in plain form: " + t;
    }
    for (const std::string& t : impossible) {
        ServerAddress address;
        ParseServerText(t.c_str(), t.size(), address, true);
        if (store.FindServer(address))
            return "record of an address no server can have: " + t;
    }
    if (static_cast<std::size_t>(store.GetCount()) != servers.size())
        return "records that are no token";
    return {};
}

} // namespace fuzzcheck
