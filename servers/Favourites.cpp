/*
 * Keeps the favourites twice: a vector holds the order of marking and a hash set answers
 * membership. Add, Remove and Clear change both together, and Parse fills the list through Add, so
 * duplicates and the limit are handled in one place.
 */
#include "servers/Favourites.h"

#include <algorithm>

bool CFavourites::Add(const ServerAddress& address) {
    // The size is tested before insert, which changes the set; otherwise a full list would leave
    // an address in the set that the vector lacks.
    if (m_order.size() >= kMaxFavourites || !m_set.insert(address).second)
        return false;
    m_order.push_back(address);
    return true;
}

bool CFavourites::Remove(const ServerAddress& address) {
    if (m_set.erase(address) == 0)
        return false;
    // The set held the address, so find cannot return end(), which erase must not be given.
    m_order.erase(std::find(m_order.begin(), m_order.end(), address));
    return true;
}

void CFavourites::Clear() {
    m_order.clear();
    m_set.clear();
}

std::size_t CFavourites::Parse(std::string_view text) {
    Clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        ServerAddress address;
        if (ParseServerText(line.data(), line.size(), address))
            Add(address);
    }
    return m_order.size();
}

std::string CFavourites::Text() const {
    std::string text;
    for (const ServerAddress& address : m_order) {
        text += ServerText(address);
        text += '\n';
    }
    return text;
}
