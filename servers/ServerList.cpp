#include "servers/ServerList.h"

#include "platform/os/BoundedText.h"
#include "platform/os/Net.h"

#include <cstring>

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
    if (m_nCount > 0)
        ++m_nChanges;
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_index.clear();
}

void CServerList::AddServer(const char* pszAddress) {
    if (!pszAddress || FindServer(pszAddress))
        return;
    // A cut address would name another server; such a text is not an address.
    if (std::strlen(pszAddress) >= sizeof(CServerInfo::m_szAddress))
        return;
    auto* info = new CServerInfo;
    CopyText(info->m_szAddress, pszAddress);
    // A text that is no plain dotted quad gets the address that no send
    // can reach, as the platform's conversion gives it.
    if (!ParseDottedQuad(pszAddress, std::strlen(pszAddress), info->m_addr.ip))
        info->m_addr.ip = VARN_INADDR_NONE;
    auto* node = new Node{info, m_pHead, nullptr};
    if (m_pHead)
        m_pHead->pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    ++m_nChanges;
    m_index.emplace(info->m_szAddress, node);
}

CServerInfo* CServerList::FindServer(const char* pszAddress) const {
    if (!pszAddress)
        return nullptr;
    const auto it = m_index.find(pszAddress);
    return it == m_index.end() ? nullptr : it->second->pInfo;
}

void CServerList::RemoveServer(const char* pszAddress) {
    if (!pszAddress)
        return;
    const auto it = m_index.find(pszAddress);
    if (it == m_index.end())
        return;
    Node* node = it->second;
    m_index.erase(it);
    (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
    (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
    delete node->pInfo;
    delete node;
    --m_nCount;
    ++m_nChanges;
}

CServerInfo* CServerList::GetNext(POSITION& pos) const {
    CServerInfo* info = pos->pInfo;
    pos = pos->pNext;
    return info;
}
