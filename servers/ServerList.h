// The one list of server records: it owns them, keeps the newest at its head
// and holds no two records with the same address text.
#pragma once

#include "servers/ServerInfo.h"

#include <cstddef>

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
    const char* GetAddress(const CServerInfo* pInfo) const { return pInfo->m_szAddress; }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return m_pHead; }
    // Returns the record at pos and moves pos on towards the tail.
    CServerInfo* GetNext(POSITION& pos) const;

    // Operations on single records.
    void FormatServerLine(const CServerInfo* pInfo, char* pszBuffer, std::size_t nSize = 256) const;
    void ShowServer(const CServerInfo* pInfo) const;
    int PassesFilter(const CServerInfo* pInfo) const;
    void QueryServer(CServerInfo* pInfo, int nTimeout);
    void PingServer(CServerInfo* pInfo, int nCount, int nTimeout);

private:
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};

extern CServerList g_ServerList;

// Turns the 15 characters of a line's address column, copied into a buffer of
// at least 16 bytes, into the address text without trailing blanks.
void TrimAddress(char* pszBuffer);
