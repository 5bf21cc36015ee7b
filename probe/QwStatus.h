// QuakeWorld's status reply: asked with "\xFF\xFF\xFF\xFFstatus 183\n"
// (server info, players, spectators, teams, the QTV stream, the client
// type), answered in one or more datagrams of "\xFF\xFF\xFF\xFFn", text and
// one NUL each. The text is the server-info line "\key\value...\n", then one
// line per client: `userid frags minutes ping "name" "skin" top bottom
// "team"`, with "b" (bot) or "h" (human) after it where the server tells
// the type, and mvdsv's `qtv id "title" "id@host:port" viewers` where it
// streams. A server that knows fewer of the bits leaves their lines out. A
// big reply is split over datagrams anywhere, a line's middle too.
#pragma once

#include "probe/InfoResponse.h"
#include "servers/ServerInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr char kQwStatusRequest[] = "\xFF\xFF\xFF\xFFstatus 183\n";
constexpr std::size_t kQwStatusRequestSize = sizeof kQwStatusRequest - 1;

// The datagrams of one reply joined, within bounds.
class CQwStatusText {
public:
    static constexpr int kMaxDatagrams = 8;
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    // One datagram from the server's address and port. False when it is no
    // status datagram, a copy of one taken already (a flood of repeats adds
    // nothing), or a bound was reached before it (then nothing more is
    // taken); a part that reaches the text's bound is cut there and taken.
    bool Take(const std::uint8_t* data, std::size_t size);
    // Whether any part came; whether a bound was reached.
    bool Any() const { return m_nDatagrams > 0; }
    bool Full() const { return m_bFull; }
    int Datagrams() const { return m_nDatagrams; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    // Where each datagram's text begins, so that a copy is known as one.
    std::size_t m_starts[kMaxDatagrams + 1] = {};
    int m_nDatagrams = 0;
    bool m_bFull = false;
};

// One client line. A spectator has frags -9999 (or "S") or a negative ping,
// and its name begins "\s\" (taken off here); a bot of FTE is named
// "BOT:...". type is 'b' or 'h' where the server told it, else 0.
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
    char type = 0;
    bool bSpectator = false;
    bool bBot = false;
};

// mvdsv's line of its QTV stream; stream is "" where the server streams
// without an address to give.
struct QwQtvLine {
    int id = 0;
    std::string title;
    std::string stream; // "id@host:port"
    int viewers = 0;
};
bool ParseQwQtvLine(std::string_view line, QwQtvLine& out);

// Reads one line (without its line feed). The numbers are those of the one
// number reader, each followed by a blank or the end, clamped to sane
// ranges; the quoted fields hold no quote and at most 64 bytes; the team
// may be missing (older servers); trailing blanks are allowed, anything else
// is not. False, with out untouched, for a line of any other shape.
bool ParseQwClientLine(std::string_view line, QwClientLine& out);

// A whole reply read: what the server info tells by QuakeWorld's keys
// (hostname, map, *gamedir or modname, maxclients, *version), its pairs as
// rules, and the client lines. Slot counts are kept up to kMaxSlots: a
// relay has a thousand.
struct QwStatus {
    static constexpr std::size_t kMaxClients = 255;
    static constexpr int kMaxSlots = 65535;
    InfoReply info;
    std::optional<int> nMaxSpectators;
    ServerKind kind = ServerKind::Game;
    bool bMvdsv = false; // mvdsv or KTX, whose bots are known by ping and name
    std::optional<QwQtvLine> qtv;
    std::vector<ServerRule> rules;     // in the order sent, at most kMaxRules
    std::vector<QwClientLine> clients; // at most kMaxClients, in the order sent
};

// Reads the joined text: the server-info line is read leniently (the first
// of a repeated key, a missing value as empty, long fields cut), but must
// start with a backslash and give decimal counts, or the reply is refused
// and out stays as it was; client lines of another shape are passed over.
bool ParseQwStatus(std::string_view text, QwStatus& out);

// The reply into the record, as the server's whole answer: a key it left
// out reads as empty or 0. Players are the clients that play, not the
// spectators, and a relay has none (its clients are viewers); every client
// goes into the players list with its marks. A bot is what the server's
// type says; where it says nothing, FTE's "BOT:" names and, on mvdsv, a
// ping of exactly 10 or the name "[ServeMe]".
void ApplyQwStatus(const QwStatus& status, CServerInfo& info);
