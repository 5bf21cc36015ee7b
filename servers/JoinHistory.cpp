/*
 * Keeps a bounded list of joins in memory and turns it into text and back. Record is the one way
 * in, for new joins and for lines read by Parse, so the text limits and the count hold for both.
 * Text escapes what would break a line or a field apart, and ParseLine undoes it. The list runs
 * from oldest to newest, which LatestJoins relies on when it reads it backwards.
 */
#include "servers/JoinHistory.h"

#include "servers/NumberReader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
void Escape(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (u < 0x20 || u == 0x7f) {
            // Backslash, x, two hex digits and the terminator: a tab becomes \x09.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", u);
            out += code;
        } else {
            out += c;
        }
    }
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // An escape needs three more characters after the backslash: with i at 0 the text must
        // hold at least 4.
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return false;
        const int hi = HexDigit(text[i + 2]);
        const int lo = HexDigit(text[i + 3]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

void Cut(std::string& text) {
    if (text.size() > CJoinHistory::kJoinTextBytes)
        text.resize(CJoinHistory::kJoinTextBytes);
}

bool ParseLine(std::string_view line, JoinEntry& entry) {
    std::string_view fields[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return false;
        fields[i] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    fields[3] = line;
    const char* end = fields[0].data() + fields[0].size();
    const auto result = std::from_chars(fields[0].data(), end, entry.time);
    // The number must fill the field: 12x stops at the x and the line is dropped.
    if (result.ec != std::errc{} || result.ptr != end)
        return false;
    if (!ParseServerText(fields[1].data(), fields[1].size(), entry.address))
        return false;
    if (!Unescape(fields[2], entry.mod) || !Unescape(fields[3], entry.name))
        return false;
    // Cut after unescaping, so that the limit counts the real bytes and no escape is split.
    Cut(entry.mod);
    Cut(entry.name);
    return true;
}
} // namespace

void CJoinHistory::Record(JoinEntry entry) {
    Cut(entry.name);
    Cut(entry.mod);
    m_joins.push_back(std::move(entry));
    if (m_joins.size() > kMaxJoins)
        m_joins.erase(m_joins.begin(),
                      m_joins.begin() + static_cast<std::ptrdiff_t>(m_joins.size() - kMaxJoins));
}

std::vector<ServerAddress> CJoinHistory::RecentServers() const {
    std::vector<ServerAddress> servers;
    for (const JoinEntry& join : LatestJoins())
        servers.push_back(join.address);
    return servers;
}

std::vector<JoinEntry> CJoinHistory::LatestJoins() const {
    std::vector<JoinEntry> joins;
    for (auto it = m_joins.rbegin(); it != m_joins.rend(); ++it) {
        const auto same = [&](const JoinEntry& e) { return e.address == it->address; };
        // Read from the newest, the first join seen of a server is its latest: A, B, A gives the
        // last A, then B.
        if (std::find_if(joins.begin(), joins.end(), same) == joins.end())
            joins.push_back(*it);
    }
    return joins;
}

std::size_t CJoinHistory::Parse(std::string_view text) {
    m_joins.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Text writes a carriage return in a name as an escape, so a bare one here belongs to the
        // line end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        JoinEntry entry;
        // Of 60 good lines the last 50 stay, and the count returned is 50.
        if (ParseLine(line, entry))
            Record(std::move(entry));
    }
    return m_joins.size();
}

std::string CJoinHistory::Text() const {
    std::string text;
    for (const JoinEntry& join : m_joins) {
        text += std::to_string(join.time);
        text += '\t';
        text += ServerText(join.address);
        text += '\t';
        Escape(text, join.mod);
        text += '\t';
        Escape(text, join.name);
        text += '\n';
    }
    return text;
}
