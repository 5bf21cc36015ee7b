/*
 * Keeps server records in a doubly linked list with two hash indexes, by address and by id, that
 * point at its nodes. Adding and removing must update the links, both indexes and the count
 * together. The text overloads parse first and then call the address ones, so a server is found
 * however its address was written.
 */
#include "servers/ServerList.h"

#include "platform/os/BoundedText.h"

#include <cstring>

namespace {
// Longer than any server text, even one with zeros in front of every group.
constexpr std::size_t kServerTextReadLimit = 256;

// The limit bounds the scan of a text without a terminator.
bool ReadText(const char* text, ServerAddress& address) {
    return text && ParseServerText(text, strnlen(text, kServerTextReadLimit), address);
}
} // namespace

CServerList::~CServerList() {
    RemoveAll();
}

void CServerList::RemoveAll() {
    Node* node = m_pHead;
    while (node) {
        Node* next = node->pNext;
        delete node->pInfo;
        delete node;
        node = next;
    }
    // Emptying counts as one change however many records go, and as none when the list was empty.
    if (m_nCount > 0)
        ++m_nChanges;
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_index.clear();
    m_byId.clear();
}

CServerInfo* CServerList::AddServer(const char* pszAddress) {
    ServerAddress address;
    return ReadText(pszAddress, address) ? AddServer(address) : nullptr;
}

CServerInfo* CServerList::AddServer(const ServerAddress& address) {
    if (!ServerAddressPossible(address))
        return nullptr;
    if (CServerInfo* known = FindServer(address))
        return known;
    auto* info = new CServerInfo;
    info->m_addr = address;
    // Raised before use, so the first id is 1 and kNoServer is never given. RemoveAll leaves the
    // counter alone, so old ids stay dead.
    info->m_id = ++m_nLastId;
    if (m_countryOf) {
        const std::string country = m_countryOf(address);
        if (country.size() == 2)
            CopyText(info->m_szCountry, country.c_str());
    }
    auto* node = new Node{info, m_pHead, nullptr};
    if (m_pHead)
        m_pHead->pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    ++m_nChanges;
    m_index.emplace(address, node);
    m_byId.emplace(info->m_id, node);
    return info;
}

void CServerList::MoveToHead(ServerId id) {
    const auto it = m_byId.find(id);
    // Past this test the node is not the head, so its pPrev is not null below.
    if (it == m_byId.end() || it->second == m_pHead)
        return;
    Node* node = it->second;
    node->pPrev->pNext = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    else
        m_pTail = node->pPrev;
    node->pPrev = nullptr;
    node->pNext = m_pHead;
    m_pHead->pPrev = node;
    // Neither index changes, since both point at the node itself; the change count stays too.
    m_pHead = node;
}

CServerInfo* CServerList::FindServer(const char* pszAddress) const {
    ServerAddress address;
    return ReadText(pszAddress, address) ? FindServer(address) : nullptr;
}

CServerInfo* CServerList::FindServer(const ServerAddress& address) const {
    const auto it = m_index.find(address);
    return it == m_index.end() ? nullptr : it->second->pInfo;
}

void CServerList::RemoveServer(const char* pszAddress) {
    ServerAddress address;
    if (ReadText(pszAddress, address))
        RemoveServer(address);
}

void CServerList::RemoveServer(const ServerAddress& address) {
    const auto it = m_index.find(address);
    if (it == m_index.end())
        return;
    Node* node = it->second;
    m_index.erase(it);
    // The id is read from the record, so this must come before the delete.
    m_byId.erase(node->pInfo->m_id);
    (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
    (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
    delete node->pInfo;
    delete node;
    --m_nCount;
    ++m_nChanges;
}

CServerInfo* CServerList::GetServer(ServerId id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second->pInfo;
}

CServerInfo* CServerList::GetNext(POSITION& pos) const {
    CServerInfo* info = pos->pInfo;
    // pos must not be null on entry. It moves on before the record is returned, so the caller may
    // remove that record and go on.
    pos = pos->pNext;
    return info;
}
