// The one list of server records: it owns them, keeps the newest at its head
// and holds no two records of the same address and port. Indexes by address
// and by id keep finding a server constant-time, so a list of a million loads
// fast. Each record gets an id of its own when it is added, never given again
// by this list, so a line that names a removed record finds nothing.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

class CServerList {
    struct Node {
        CServerInfo* pInfo;
        Node* pNext;
        Node* pPrev;
    };

public:
    using POSITION = Node*;

    CServerList() = default;
    ~CServerList();
    CServerList(const CServerList&) = delete;
    CServerList& operator=(const CServerList&) = delete;

    // Adds a record at the head unless one has this address and port, and
    // returns the record of that server. A text that is no server text
    // ("a.b.c.d" or "[v6]", each with an optional ":port"), and an address
    // that no server can have (see ServerAddressPossible), make no record
    // and give null.
    CServerInfo* AddServer(const char* pszAddress);
    CServerInfo* AddServer(const ServerAddress& address);
    // The record of that server, or null; the text is read as by AddServer.
    CServerInfo* FindServer(const char* pszAddress) const;
    CServerInfo* FindServer(const ServerAddress& address) const;
    // Unlinks and deletes the record of that server, if there is one.
    void RemoveServer(const char* pszAddress);
    void RemoveServer(const ServerAddress& address);
    // Deletes every record.
    void RemoveAll();
    // Where a new record's country comes from (two capital letters, or ""):
    // the location database, set once at start-up; none by default.
    using CountryLookup = std::function<std::string(const ServerAddress&)>;
    void SetCountryLookup(CountryLookup lookup) { m_countryOf = std::move(lookup); }

    // Moves the record of that id to the head, as if it had just been
    // added; its id stays. For a gatherer whose addresses arrive out of
    // their order and who puts the list in that order afterwards.
    void MoveToHead(ServerId id);

    int GetCount() const { return m_nCount; }
    // Grows with every record added or removed, so a caller can tell whether
    // the list changed since it last looked.
    unsigned long GetChangeCount() const { return m_nChanges; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return m_pHead; }
    // The record of that id, or null once it has been removed.
    CServerInfo* GetServer(ServerId id) const;

    // Returns the record at pos and moves pos on towards the tail.
    CServerInfo* GetNext(POSITION& pos) const;

private:
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
    unsigned long m_nChanges = 0;
    ServerId m_nLastId = kNoServer;
    std::unordered_map<ServerAddress, Node*> m_index;
    std::unordered_map<ServerId, Node*> m_byId;
    CountryLookup m_countryOf;
};
