// QuakeWorld's status reply: asked with "\xFF\xFF\xFF\xFFstatus 23\n"
// (server info, players, spectators, teams), answered in one or more
// datagrams of "\xFF\xFF\xFF\xFFn", text and one NUL each. The text is the
// server-info line "\key\value...\n", then one line per client:
// `userid frags minutes ping "name" "skin" top bottom "team"`. A big reply
// is split over datagrams anywhere, a line's middle too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr char kQwStatusRequest[] = "\xFF\xFF\xFF\xFFstatus 23\n";
constexpr std::size_t kQwStatusRequestSize = sizeof kQwStatusRequest - 1;

// The datagrams of one reply joined, within bounds.
class CQwStatusText {
public:
    static constexpr int kMaxDatagrams = 8;
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    // One datagram from the server's address and port. False when it is no
    // status datagram or a bound was reached (then nothing more is taken).
    bool Take(const std::uint8_t* data, std::size_t size);
    // Whether any part came; whether a bound was reached.
    bool Any() const { return m_nDatagrams > 0; }
    bool Full() const { return m_bFull; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    int m_nDatagrams = 0;
    bool m_bFull = false;
};

// One client line. A spectator has frags -9999 or a negative ping, and its
// name begins "\s\" (taken off here); a bot of FTE is named "BOT:...".
struct QwClientLine {
    int userId = 0;
    int frags = 0;
    int minutes = 0;
    int ping = 0;
    std::string name;
    std::string skin;
    int top = 0;
    int bottom = 0;
    std::string team;
    bool bSpectator = false;
    bool bBot = false;
};

// Reads one line (without its line feed). The numbers are decimal with an
// optional minus; the quoted fields hold no quote; the team may be missing
// (older servers); trailing blanks are allowed, anything else is not.
// False, with out untouched, for a line of any other shape.
bool ParseQwClientLine(std::string_view line, QwClientLine& out);
