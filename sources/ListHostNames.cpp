/*
 * Finds servers given by name in a list's text, then resolves them within one time limit.
 * FindHostNames takes at most one server from a line and drops repeats. CHostNameLookups spreads
 * the names over a fixed set of slots, and Process moves each slot from one name to the next. An
 * index ties a name in m_names to its result in m_found; m_nNext is the next name to hand out, and
 * m_nDone counts the names that are settled, found or not. The run is finished when m_nDone
 * reaches the number of names.
 */
#include "sources/ListHostNames.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <string_view>

namespace {
constexpr std::size_t kMaxName = 253;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// What may stand beside a server on a line without being part of it.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '"' || c == '\'' || c == '<' ||
           c == '>' || c == '(' || c == ')' || c == '[' || c == ']' || c == '|';
}

bool IsDottedQuad(std::string_view text) {
    int nDots = 0;
    for (const char c : text) {
        if (c == '.')
            ++nDots;
        else if (!IsDigit(c))
            return false;
    }
    return nDots == 3;
}

// "name:port" as above; false for anything else.
bool ReadNamed(std::string_view token, NamedServer& out) {
    const std::size_t colon = token.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon > kMaxName)
        return false;
    const std::string_view name = token.substr(0, colon);
    const std::string_view digits = token.substr(colon + 1);
    if (digits.empty() || digits.size() > 5)
        return false;
    unsigned port = 0;
    for (const char c : digits) {
        if (!IsDigit(c))
            return false;
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port < 1 || port > 65535)
        return false;
    // Each dot closes a label and an empty one is refused, as in "a..b"; the last label has no dot
    // after it and is checked behind the loop. "dm6.uk" ends with two labels, a last length of 2
    // and a letter seen. The letter rule keeps "1.2:80" from passing as a name.
    bool bLetter = false;
    int nLabels = 1;
    std::size_t labelLength = 0;
    for (const char c : name) {
        if (c == '.') {
            if (labelLength == 0)
                return false;
            ++nLabels;
            labelLength = 0;
            continue;
        }
        if (!IsLetter(c) && !IsDigit(c) && c != '-')
            return false;
        bLetter = bLetter || IsLetter(c);
        ++labelLength;
    }
    if (labelLength == 0 || nLabels < 2 || !bLetter)
        return false;
    out.host.assign(name);
    out.port = static_cast<std::uint16_t>(port);
    return true;
}

// The first server of the line: true with a name, false for a dotted
// address or none.
bool FirstNamed(std::string_view line, NamedServer& out) {
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at]))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        std::string_view token = line.substr(at, end - at);
        at = end;
        // A sentence's full stop after the server is none of it.
        while (!token.empty() && token.back() == '.')
            token.remove_suffix(1);
        const std::string_view address = token.substr(0, token.find(':'));
        if (IsDottedQuad(address))
            return false;
        if (ReadNamed(token, out))
            return true;
    }
    return false;
}
} // namespace

std::vector<NamedServer> FindHostNames(const char* text, std::size_t nMax) {
    std::vector<NamedServer> found;
    std::set<std::pair<std::string, std::uint16_t>> seen;
    std::string_view rest(text ? text : "");
    while (!rest.empty() && found.size() < nMax) {
        // Without a line feed, end is npos: the line is all that remains and rest becomes empty,
        // which ends the loop.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        NamedServer named;
        if (!FirstNamed(line, named))
            continue;
        // Lower case serves the comparison only; the server found keeps the spelling of its first
        // mention.
        std::string lower = named.host;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        if (seen.insert({lower, named.port}).second)
            found.push_back(std::move(named));
    }
    return found;
}

// One lookup at a time; name is the index into m_names and m_found and has meaning only while
// bBusy is set.
struct CHostNameLookups::Slot {
    CHostLookup lookup;
    std::size_t name = 0;
    bool bBusy = false;
};

// m_found takes its size from m_names, not from the moved-from parameter, and relies on m_names
// being declared first. A negative limit counts as 0. No lookup starts here; the first Process
// does that.
CHostNameLookups::CHostNameLookups(std::vector<NamedServer> names, int nMaxTotalMs, IClock& clock)
    : m_names(std::move(names)), m_found(m_names.size()), m_clock(clock) {
    m_end = m_clock.Now() + std::chrono::milliseconds(std::max(0, nMaxTotalMs));
    for (std::size_t i = 0; i < kAtOnce; ++i)
        m_slots.push_back(std::make_unique<Slot>());
}

CHostNameLookups::~CHostNameLookups() {
    Stop();
}

std::vector<Wait> CHostNameLookups::Fds() const {
    std::vector<Wait> waits;
    for (const std::unique_ptr<Slot>& slot : m_slots)
        if (slot->bBusy && slot->lookup.Fd() >= 0)
            waits.push_back(Wait{slot->lookup.Fd(), false});
    return waits;
}

// Each lookup tells its end on its descriptor; the total limit ends the rest.
TimePoint CHostNameLookups::NextDue() const {
    return Finished() ? kNeverDue : m_end;
}

void CHostNameLookups::Process(const Ready&, TimePoint now) {
    if (Finished())
        return;
    const bool bOver = now >= m_end;
    for (const std::unique_ptr<Slot>& slot : m_slots) {
        // A slot ends its name, then takes the next; a name answered at once
        // (or refused at once) leaves the slot free for another.
        for (;;) {
            if (slot->bBusy) {
                // Polled even when time is up, so an answer that is already there still counts.
                // One still pending then falls through, is neither family and adds to m_nNotFound.
                const CHostLookup::State state = slot->lookup.Poll(0);
                if (state == CHostLookup::State::Pending && !bOver)
                    break;
                slot->bBusy = false;
                ++m_nDone;
                const std::uint16_t port = m_names[slot->name].port;
                if (state == CHostLookup::State::Done && slot->lookup.HasIpv4())
                    m_found[slot->name] = ServerAddress::FromIpv4(slot->lookup.Address(), port);
                else if (state == CHostLookup::State::Done && slot->lookup.HasIpv6())
                    m_found[slot->name] =
                        ServerAddress::FromIpv6(slot->lookup.Address6().bytes, port);
                else
                    ++m_nNotFound;
                slot->lookup.Cancel();
            }
            if (m_nNext >= m_names.size())
                break;
            slot->name = m_nNext++;
            // Once time is up, a free slot runs through the names not yet started without looking
            // them up. With 20 names and 8 in flight, the first slot settles its own and the other
            // 12, the remaining seven settle theirs, and m_nDone is 20 after this one call.
            if (bOver) {
                // No time is left for it.
                ++m_nDone;
                ++m_nNotFound;
                continue;
            }
            slot->bBusy = true;
            slot->lookup.Start(m_names[slot->name].host.c_str(), true);
        }
    }
}

// May be called again, as the destructor does: with 15 of 20 names done the first call adds 5 to
// m_nNotFound, the next adds 0. Addresses already found are kept.
void CHostNameLookups::Stop() {
    for (const std::unique_ptr<Slot>& slot : m_slots) {
        slot->lookup.Cancel();
        slot->bBusy = false;
    }
    // What was not looked up is not found.
    m_nNotFound += static_cast<int>(m_names.size() - m_nDone);
    m_nDone = m_names.size();
}

// Names without an address leave no gap, so a position here is not the name's index; FoundOf goes
// by that index.
std::vector<ServerAddress> CHostNameLookups::Found() const {
    std::vector<ServerAddress> found;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_found[i])
            found.push_back(*m_found[i]);
    return found;
}
