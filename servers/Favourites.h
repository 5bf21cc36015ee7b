// The servers the user marked as favourites, kept as their own file: one
// server text a line, in the order they were marked.
#pragma once

#include "servers/ServerAddress.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CFavourites {
public:
    // A file of a hand's editing is read no further than this.
    static constexpr std::size_t kMaxFavourites = 10000;

    bool Contains(const ServerAddress& address) const { return m_set.count(address) != 0; }
    // False when it was one already, or the list is full.
    bool Add(const ServerAddress& address);
    bool Remove(const ServerAddress& address);
    void Clear();
    std::size_t Count() const { return m_order.size(); }
    const std::vector<ServerAddress>& Servers() const { return m_order; }

    // Replaces the list by the file's text; a line that is no server text is
    // skipped. Returns how many were read.
    std::size_t Parse(std::string_view text);
    std::string Text() const;

private:
    std::vector<ServerAddress> m_order;
    std::unordered_set<ServerAddress> m_set;
};
