// The user's friends: names matched on their plain form without regard to
// case, a '*' in one standing for any run of characters. Bounded, as the
// list comes from a hand-editable profile: at most kMaxFriends names of at
// most kNameBytes bytes each.
#pragma once

#include "servers/PlayerNames.h"

#include <string>
#include <string_view>
#include <vector>

class CServerInfo;
struct ServerPlayer;

class CFriendList {
public:
    static constexpr std::size_t kMaxFriends = 100;

    // Names separated by commas; blanks around a name are dropped, and so
    // are empty names and every name past the hundredth.
    void SetText(std::string_view text);
    // The names as SetText takes them.
    std::string Text() const;
    const std::vector<std::string>& Names() const { return m_names; }
    bool IsEmpty() const { return m_names.empty(); }

    bool Matches(std::string_view playerName) const;
    // The first of the kept players that is a friend, or null.
    const ServerPlayer* FriendOn(const CServerInfo& info) const;

private:
    std::vector<std::string> m_names;    // as given, cut to kNameBytes
    std::vector<std::string> m_patterns; // folded
};

// The folded name against a folded pattern, '*' matching any run.
bool WildcardMatch(std::string_view pattern, std::string_view name);
