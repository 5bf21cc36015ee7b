// The servers the user joined, newest last, the last kMaxJoins of them. Kept
// as a file of one line a join: the time in seconds since the epoch, the
// server text, the mod and the server's name, separated by tabs. A tab, a
// line end, a backslash or another control character in a text is written
// as a backslash escape, so every line reads back as it was.
#pragma once

#include "servers/ServerAddress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JoinEntry {
    ServerAddress address;
    std::string name; // the server's name, at most kJoinTextBytes bytes
    std::string mod;
    std::int64_t time = 0; // seconds since the epoch
};

class CJoinHistory {
public:
    static constexpr std::size_t kMaxJoins = 50;
    static constexpr std::size_t kJoinTextBytes = 128;

    // Appends the join, cutting its texts and dropping the oldest past the
    // limit.
    void Record(JoinEntry entry);
    void Clear() { m_joins.clear(); }
    const std::vector<JoinEntry>& Joins() const { return m_joins; }
    // Each server once, the most recently joined first.
    std::vector<ServerAddress> RecentServers() const;
    // The same servers, each with its latest join.
    std::vector<JoinEntry> LatestJoins() const;

    // Replaces the history by the file's text; a line that does not read is
    // skipped. Returns how many joins were read.
    std::size_t Parse(std::string_view text);
    std::string Text() const;

private:
    std::vector<JoinEntry> m_joins;
};
