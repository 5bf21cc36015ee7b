// The one list of server records: it owns them, keeps the newest at its head
// and holds no two records with the same address text. An index by address
// keeps finding a server constant-time, so a list of a million loads fast.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>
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

    // Adds a record at the head unless one has this address text. A text
    // that does not fit the 19 characters of the address field is refused.
    void AddServer(const char* pszAddress);
    // The record whose address text equals the text byte for byte, or null.
    CServerInfo* FindServer(const char* pszAddress) const;
    // Unlinks and deletes the record of that address, if there is one.
    void RemoveServer(const char* pszAddress);
    // Deletes every record.
    void RemoveAll();
    const char* GetAddress(const CServerInfo* pInfo) const { return pInfo->m_szAddress; }

    int GetCount() const { return m_nCount; }
    // Grows with every record added or removed, so a caller can tell whether
    // the list changed since it last looked.
    unsigned long GetChangeCount() const { return m_nChanges; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return m_pHead; }
    // Returns the record at pos and moves pos on towards the tail.
    CServerInfo* GetNext(POSITION& pos) const;

private:
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
    unsigned long m_nChanges = 0;
    std::unordered_map<std::string, Node*> m_index;
};

extern CServerList g_ServerList;
