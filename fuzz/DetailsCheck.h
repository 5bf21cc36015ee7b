// What reading the details replies must hold for any datagram: fields stay
// terminated inside their widths, what is taken comes from the datagram, a
// refused datagram leaves the outputs alone, and the counts keep their caps.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "probe/PlayerInfo.h"
#include "probe/RuleInfo.h"
#include "probe/StatusResponse.h"

#include <cstring>
#include <memory>
#include <string>

namespace fuzzcheck {

// A copy of exactly the datagram's size, so any read behind it is seen.
inline std::unique_ptr<unsigned char[]> Exact(const std::uint8_t* data, std::size_t size) {
    // An empty datagram still gets one byte, and the copy is skipped because its data pointer may
    // be null.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(exact.get(), data, size);
    return exact;
}

// The field holds a prefix of the text at data[offset...n).
template <std::size_t N>
bool FromDatagram(const char (&field)[N], const std::uint8_t* data, std::size_t n,
                  std::size_t offset) {
    // The field must be known to be terminated before this call, or strlen would run past it.
    const std::size_t length = std::strlen(field);
    return offset + length <= n && std::memcmp(data + offset, field, length) == 0;
}

// Returns an empty string when every rule holds, otherwise a sentence naming the broken one; the
// other checks answer the same way. The outputs are filled with marks first, so that a refused
// reply which still wrote to them shows.
inline std::string CheckPlayerInfo(const std::uint8_t* data, std::size_t size) {
    if (size > 65536)
        return {};
    const auto exact = Exact(data, size);
    // A number read from one byte lies in 0 to 255, so -7 can only be the mark set here.
    int number = -7;
    PlayerDetails player;
    std::strcpy(player.szName, "earlier");
    player.nFrags = 99;
    const bool bTaken = ParsePlayerInfoReply(exact.get(), static_cast<int>(size), &number, &player);
    if (!Terminated(player.szName) || !Terminated(player.szTeam))
        return "player field without terminator";
    if (!bTaken)
        return number == -7 && player.nFrags == 99 && std::strcmp(player.szName, "earlier") == 0
                   ? std::string()
                   : "a refused reply changed the player";
    // This also makes the reads of data[5] and the subtraction size - 6 below valid.
    if (size < 20 || data[4] != 0x84)
        return "a reply of " + std::to_string(size) + " bytes was taken";
    if (number != data[5])
        return "player number not from the reply";
    if (!FromDatagram(player.szName, data, size, 6))
        return "name not taken from the reply";
    if (player.nShirt < 0 || player.nShirt > 15 || player.nPants < 0 || player.nPants > 15)
        return "colour out of its rows";
    // The offset just behind the name's zero byte. The name "Ana" fills bytes 6 to 8 with its zero
    // at 9, so words is 10, the frags are bytes 14 to 17 and the reply needs at least 22 bytes. A
    // name without a zero gives size + 1, which the next test turns down.
    const std::size_t words = 6 + strnlen(reinterpret_cast<const char*>(data + 6), size - 6) + 1;
    if (words + 12 > size)
        return "taken although its words are cut off";
    std::int32_t frags = 0;
    // Copied byte by byte, since the offset depends on the name's length and need not be aligned.
    std::memcpy(&frags, data + words + 4, 4); // the targets are little-endian
    if (player.nFrags != frags)
        return "frags not from the reply";
    return {};
}

inline std::string CheckRuleInfo(const std::uint8_t* data, std::size_t size) {
    if (size > 65536)
        return {};
    const auto exact = Exact(data, size);
    RuleDetails rule;
    std::strcpy(rule.szName, "earlier");
    const RuleReply kind = ParseRuleInfoReply(exact.get(), static_cast<int>(size), &rule);
    if (!Terminated(rule.szName) || !Terminated(rule.szValue))
        return "rule field without terminator";
    // Every other kind of reply must leave the name as it was.
    if (kind != RuleReply::Rule)
        return std::strcmp(rule.szName, "earlier") == 0 ? std::string()
                                                        : "a reply without a rule changed it";
    if (size < 8 || data[4] != 0x85)
        return "a rule taken from " + std::to_string(size) + " bytes";
    if (rule.szName[0] == '\0')
        return "an empty rule name taken as a rule";
    if (!FromDatagram(rule.szName, data, size, 5))
        return "rule name not taken from the reply";
    // Measured in the datagram, not in szName, which may hold only the front of a long name. The
    // name "fraglimit" puts the value at 5 + 9 + 1 = 15. Without a zero byte the offset is size +
    // 1, and FromDatagram then fails even for an empty value.
    const std::size_t value = 5 + strnlen(reinterpret_cast<const char*>(data + 5), size - 5) + 1;
    if (!FromDatagram(rule.szValue, data, size, value))
        return "rule value not taken from the reply";
    return {};
}

inline std::string CheckStatusResponse(const std::uint8_t* data, std::size_t size) {
    if (size > 65536)
        return {};
    const auto exact = Exact(data, size);
    // Each datagram is read twice: without a challenge, when it must be refused, and with one,
    // when it may be taken only if it echoes that challenge.
    for (const char* challenge : {static_cast<const char*>(nullptr), "a1b2"}) {
        StatusReply reply;
        // One old rule is put in, so a refused reply that clears, adds to or renames the rules is
        // noticed.
        reply.rules.resize(1);
        std::strcpy(reply.rules[0].szName, "earlier");
        const bool bTaken =
            ParseStatusResponse(exact.get(), static_cast<int>(size), challenge, &reply);
        if (!bTaken) {
            if (reply.rules.size() != 1 || std::strcmp(reply.rules[0].szName, "earlier") != 0 ||
                !reply.players.empty())
                return "a refused reply changed the output";
            continue;
        }
        // Four 0xFF bytes, the 14 letters and the line feed make 19.
        if (size < 19 || std::memcmp(data, "\xFF\xFF\xFF\xFFstatusResponse\n", 19) != 0)
            return "taken without the reply's prefix";
        if (!challenge)
            return "taken although no challenge was sent";
        const std::string datagram(reinterpret_cast<const char*>(data), size);
        const std::string echo = std::string("\\challenge\\") + challenge;
        bool bEchoed = false;
        // Every place is tried, because the first may only begin like the echo: "\challenge\a1b2c"
        // does not count, while "\challenge\a1b2\map" does, as the value must end right behind the
        // challenge.
        for (std::size_t at = datagram.find(echo); at != std::string::npos && !bEchoed;
             at = datagram.find(echo, at + 1)) {
            const std::size_t after = at + echo.size();
            bEchoed = after == size || datagram[after] == '\\' || datagram[after] == '\n' ||
                      datagram[after] == '\0';
        }
        if (!bEchoed)
            return "taken without the challenge sent";
        if (reply.rules.size() > static_cast<std::size_t>(kMaxRules) ||
            reply.players.size() > static_cast<std::size_t>(kMaxStatusPlayers))
            return "more rules or players than the caps";
        for (const RuleDetails& r : reply.rules) {
            if (!Terminated(r.szName) || !Terminated(r.szValue))
                return "rule field without terminator";
            if (r.szName[0] == '\0')
                return "a rule without a name";
            // An echo elsewhere in the datagram is not enough: a rule kept under this name must
            // hold the challenge that was sent.
            if (std::strcmp(r.szName, "challenge") == 0 && std::strcmp(r.szValue, challenge) != 0)
                return "a reply to another challenge taken";
        }
        for (const PlayerDetails& p : reply.players) {
            if (!Terminated(p.szName) || !Terminated(p.szTeam))
                return "player field without terminator";
            // Here -1 is allowed as well, unlike in CheckPlayerInfo.
            if (p.nShirt < -1 || p.nShirt > 15 || p.nPants < -1 || p.nPants > 15)
                return "colour out of its rows";
            // Names stand in quotes on a line of their own, so a quote or line feed inside one
            // means the reading went too far.
            if (std::memchr(p.szName, '"', std::strlen(p.szName)) ||
                std::memchr(p.szName, '\n', std::strlen(p.szName)))
                return "a name runs past its quotes";
        }
    }
    return {};
}

} // namespace fuzzcheck
