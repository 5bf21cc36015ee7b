/*
 * Holds the friends' names in two parallel lists: as typed, for showing and saving, and folded,
 * for matching. SetText fills both in step. Matches folds a player's name once and tries it
 * against the patterns, and FriendOn does so for each kept player until one fits.
 */
#include "servers/FriendList.h"

#include "servers/ServerInfo.h"

#include <algorithm>

namespace {
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Greedy with one point to return to: linear in practice and never worse
    // than the product of the two lengths, which both stay short.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        // The star is tested before equality, so a '*' in the name cannot use up the pattern's
        // star as a plain byte.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // The latest star takes one more byte and matching restarts behind it. For "a*bc" on
            // "abbc", 'c' fails against the second 'b', so the star takes the first 'b' and "bc"
            // then fits.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    // The pattern must cover the whole name: "bob" does not match "bobby", but "bob*" matches both
    // "bob" and "bobby".
    return p == pattern.size();
}

void CFriendList::SetText(std::string_view text) {
    m_names.clear();
    m_patterns.clear();
    while (!text.empty() && m_names.size() < kMaxFriends) {
        const std::size_t comma = text.find(',');
        const std::string_view part = Trimmed(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (part.empty())
            continue;
        // The name is cut before it is folded, so the pattern stands for the same text that is
        // saved.
        m_names.emplace_back(part.substr(0, kNameBytes));
        m_patterns.push_back(FoldedName(m_names.back()));
    }
}

std::string CFriendList::Text() const {
    std::string text;
    for (const std::string& name : m_names) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

bool CFriendList::Matches(std::string_view playerName) const {
    if (m_patterns.empty())
        return false;
    const std::string folded = FoldedName(playerName);
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&](const std::string& p) { return WildcardMatch(p, folded); });
}

const ServerPlayer* CFriendList::FriendOn(const CServerInfo& info) const {
    const std::size_t n = std::min(info.m_players.size(), kMaxKeptPlayers);
    for (std::size_t i = 0; i < n; ++i) {
        if (Matches(info.m_players[i].name))
            return &info.m_players[i];
    }
    return nullptr;
}
