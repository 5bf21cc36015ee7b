// The inputs the fuzz targets start from or once failed on, and inputs at the
// edges of every buffer, fed to the same checks the fuzz targets make.
#include "fuzz/DetailsCheck.h"
#include "fuzz/ExtractCheck.h"
#include "fuzz/HttpResponseCheck.h"
#include "fuzz/HubServersCheck.h"
#include "fuzz/InfoCheck.h"
#include "fuzz/ListFileCheck.h"
#include "fuzz/MasterReplyCheck.h"
#include "fuzz/ProfileCheck.h"
#include "fuzz/QwLinkCheck.h"
#include "fuzz/QwMasterReplyCheck.h"
#include "fuzz/QwStatusCheck.h"
#include "fuzz/ReplyCheck.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Check = std::function<std::string(const std::string&)>;

// The source tree, unless the test run names a copy of the inputs (the
// unprivileged pass reads copies the tree's owner may not let it reach).
fs::path SourceRoot() {
    if (const char* copy = std::getenv("VARN_SOURCE_DIR"); copy && *copy)
        return copy;
    // Three steps up from this file leave tests/fuzz_regressions, then tests, then the root, so
    // the count depends on where this file stands in the tree.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Binary mode keeps zero bytes and line ends as stored. A file that cannot be opened reads as "",
// so its check runs on an empty input.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The seeds of fuzz/corpus/<target>/ and the kept failures of
// tests/fuzz_regressions/inputs/<target>/.
std::vector<fs::path> KeptInputs(const std::string& target) {
    std::vector<fs::path> files;
    // A target may lack either directory. Subdirectories are not searched, and the files come in
    // no set order.
    for (const fs::path& dir : {SourceRoot() / "fuzz" / "corpus" / target,
                                SourceRoot() / "tests" / "fuzz_regressions" / "inputs" / target})
        if (fs::is_directory(dir))
            for (const fs::directory_entry& e : fs::directory_iterator(dir))
                if (e.is_regular_file())
                    files.push_back(e.path());
    return files;
}

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Runs one check on the stored files, then on the named edges. A check returns "" when its
// conditions hold; other text fails the test and is printed with the file or edge. EXPECT lets the
// remaining inputs run after a failure.
void ExpectHolds(const Check& check, const std::string& target,
                 const std::vector<std::pair<const char*, std::string>>& edges) {
    const std::vector<fs::path> kept = KeptInputs(target);
    // Without this a misspelt target or a wrong root would find no files and test no stored input
    // unnoticed.
    EXPECT_FALSE(kept.empty()) << "no seeds for " << target;
    for (const fs::path& file : kept)
        EXPECT_EQ(check(ReadFile(file)), "") << file;
    for (const auto& [name, input] : edges)
        EXPECT_EQ(check(input), "") << name;
}

// The size counts bytes, not copies, and the last piece is cut to fit: Repeat("999.", 1023) is 255
// whole pieces and "999". For whole copies pass a multiple of the piece's length. An empty piece
// would loop forever.
std::string Repeat(const std::string& piece, std::size_t size) {
    std::string s;
    while (s.size() < size)
        s += piece;
    s.resize(size);
    return s;
}

// Resets the program state on both sides of a test, so none starts from what another left behind.
class FuzzRegressionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

TEST_F(FuzzRegressionTest, AddressExtraction) {
    // The address takes bytes 1020 to 1027 of its line, so a cut after 1023 characters leaves
    // "10." on one side.
    const std::string straddling = std::string(1020, 'x') + "10.1.2.3\n";
    // The full page repeats a piece of 21 bytes: 3120 whole ones take 65,520, and the last 15
    // bytes end inside an address, at "10.9". The zero byte case passes its length, since a bare
    // literal would stop at the zero.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckExtractAddresses(Bytes(s), s.size()); },
        "extract_addresses",
        {{"empty", ""},
         {"address cut by the line limit", straddling},
         {"address behind the 65,535 characters the reader keeps",
          std::string(65535, 'a') + "10.1.2.3\n"},
         {"full page of one line after another", Repeat("10.9.8.7 x\n10.9.8.6\r\n", 65535)},
         {"zero byte ends the text", std::string("1.2.3.4\0 10.1.2.3\n", 18)},
         {"loopback and broadcast", "127.0.0.1\n255.255.255.255\n127.0.0.10.1.2.3\n"},
         {"command after a blank", "1 ;quit;.2.3.4\n"},
         {"lines of digits and dots", Repeat(Repeat("999.", 1023) + "\n", 60000)},
         {"IPv6 in brackets, bare and mapped",
          "[2001:db8::1]:26001\n2001:DB8::2 x\n[::ffff:c000:204]\n[::1]\n12:30:45\n"},
         {"IPv6 address cut by the line limit", std::string(1015, 'x') + " [2001:db8::1]:26001\n" +
                                                    std::string(1016, 'y') + " 2001:db8::abcd\n"},
         {"lines of hex and colons", Repeat(Repeat("ab::", 1023) + "\n", 60000)}});
}

TEST_F(FuzzRegressionTest, QueryReply) {
    const std::string header("\x80\x00\x00\x0c\x83", 5);
    // Three empty texts are one zero byte each; with the header's five bytes and three bytes after
    // the texts they make eleven, and the ten byte case lacks the last. The overlong names come to
    // 5 + 4 + 201 + 41 + 3 = 254 bytes, so the reply as a whole stays within 255.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckServerReply(Bytes(s), s.size()); },
        "server_reply",
        {{"empty", ""},
         {"ten bytes", header + std::string("\0\0\0\x05", 4) + "\x10"},
         {"eleven bytes, three empty texts", header + std::string("\0\0\0\x05\x10\x03", 6)},
         {"no terminator in 255 bytes", header + std::string(250, 'a')},
         {"names far longer than their fields", header + "a:1" + '\0' + std::string(200, 'h') +
                                                    '\0' + std::string(40, 'm') + '\0' +
                                                    std::string("\x81\xff\x03", 3)},
         {"texts end right before the counts", header + std::string("a\0b\0c\0\x05\x10", 8)}});
}

TEST_F(FuzzRegressionTest, DetailsReplies) {
    // Five bytes ending in the code 0x84, and one more. The smallest whole reply adds an empty
    // name (1), the words (12) and an empty address (1), 20 bytes in all; the other cases end
    // before that is complete.
    const std::string player("\x80\x00\x00\x00\x84\x01", 6);
    ExpectHolds([](const std::string& s) { return fuzzcheck::CheckPlayerInfo(Bytes(s), s.size()); },
                "player_info",
                {{"empty", ""},
                 {"code alone", player.substr(0, 5)},
                 {"name without terminator", player + "abc"},
                 {"words one byte short", player + std::string("a\0", 2) + std::string(11, '\x01')},
                 {"address without terminator",
                  player + std::string("a\0", 2) + std::string(12, 'w') + "1.2"},
                 {"smallest whole reply",
                  player + std::string(1, '\0') + std::string(12, '\xff') + std::string(1, '\0')}});
    // A rule is a name and a value, each ended by a zero byte. The other code is split into two
    // literals because an "a" right after \x84 would be read as part of the escape.
    const std::string rule("\x80\x00\x00\x00\x85", 5);
    ExpectHolds([](const std::string& s) { return fuzzcheck::CheckRuleInfo(Bytes(s), s.size()); },
                "rule_info",
                {{"empty", ""},
                 {"four bytes", rule.substr(0, 4)},
                 {"name without value", rule + std::string("a\0", 2)},
                 {"value without terminator", rule + std::string("a\0b", 3)},
                 {"another code", std::string("\x80\x00\x00\x00\x84"
                                              "a\0b\0",
                                              9)}});
    const std::string status = "\xFF\xFF\xFF\xFFstatusResponse\n";
    // Eleven digits exceed a 32-bit int, whose largest value is 2,147,483,647. Repeat counts bytes
    // here too: 3000 of them make 375 player lines of eight.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckStatusResponse(Bytes(s), s.size()); },
        "status_response",
        {{"empty", ""},
         {"prefix alone", status},
         {"prefix without its line end", status.substr(0, status.size() - 1)},
         {"quote never closed", status + "\\a\\b\n1 2 \"abc"},
         {"two hundred rules", status + Repeat("\\k\\v", 2000)},
         {"three hundred players", status + "\n" + Repeat("1 2 \"p\"\n", 3000)},
         {"zero byte in the rules", status + std::string("\\a\\b\0\\c\\d", 9)},
         {"numbers past int", status + "\n99999999999 -99999999999 99999_-3 \"n\"\n"}});
}

TEST_F(FuzzRegressionTest, InfoResponse) {
    const std::string header = "\xFF\xFF\xFF\xFFinfoResponse\n";
    // These 19 bytes, the header's 17 and the 5 of "\pad\" make 41, so 1359 bytes of padding give
    // exactly 1400 and 1360 give 1401. As the challenge comes last, a reader that cuts a long
    // reply loses it.
    const std::string echo = "\\challenge\\Fuzz1234";
    // With the challenge as a value the pairs are foo = challenge, Fuzz1234x = 1 and challenge =
    // Fuzz1234. A plain text search would match too early, across the first two pairs.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckInfoResponse(Bytes(s), s.size()); },
        "info_response",
        {{"empty", ""},
         {"header alone", header},
         {"challenge alone", header + echo},
         {"challenge as a value, then the real one",
          header + "\\foo\\challenge\\Fuzz1234x\\1" + echo},
         {"1400 bytes exactly",
          header + "\\pad\\" + std::string(1400 - header.size() - 5 - echo.size(), 'p') + echo},
         {"1401 bytes",
          header + "\\pad\\" + std::string(1401 - header.size() - 5 - echo.size(), 'p') + echo},
         {"values far longer than their fields", header + "\\hostname\\" + std::string(300, 'h') +
                                                     "\\modname\\" + std::string(300, 'd') + echo},
         {"key at the very end", header + echo + "\\mapname"},
         {"NUL before the end", header + echo + std::string("\0\\x\\y", 5)}});
}

TEST_F(FuzzRegressionTest, InfoRequest) {
    // Twelve and thirteen characters differ in length alone. The inputs with a blank and a
    // backslash have nine, between the seven and the twelve, so their content is what they test.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckInfoRequest(Bytes(s), s.size()); },
        "info_request",
        {{"empty", ""},
         {"one byte", "\x07"},
         {"twelve valid characters", "abcdefABCDEF"},
         {"thirteen valid characters", "abcdefABCDEF1"},
         {"seven valid characters", "abcdefA"},
         {"blank inside", "abcd efgh"},
         {"backslash inside", "abcd\\efgh"},
         {"all 0xFF", std::string(40, '\xFF')}});
}

TEST_F(FuzzRegressionTest, ListFile) {
    // An ordinary address follows the tokens of 255 and 256 characters, so reading on after a long
    // token is covered too. The high bytes are negative where char is signed.
    ExpectHolds([](const std::string& s) { return fuzzcheck::CheckListFile(Bytes(s), s.size()); },
                "list_file",
                {{"empty", ""},
                 {"token of 255 characters", std::string(255, '1') + "\n10.1.2.3\n"},
                 {"token of 256 characters", std::string(256, '1') + "\n10.1.2.3\n"},
                 {"tokens of 19 and 20 characters",
                  std::string(19, '2') + " " + std::string(20, '3') + "\n"},
                 {"zero bytes and form feeds", std::string("10.1.2.3\0\f10.1.2.4\v", 19)},
                 {"same address twice without line end", "10.1.2.3 10.1.2.3"},
                 {"high bytes", "\xff\xfe\xfd\xfc\xfb\xfa\xf9\n"}});
}

TEST_F(FuzzRegressionTest, Profile) {
    ScopedProfile scoped;
    scoped.Write("");
    // The lambda holds this path by reference, so it must outlive the ExpectHolds call. An input's
    // first byte is not file text: "\x19" is 25 and picks NbrPings, and a lone zero byte is Vornak
    // with an empty file.
    const std::string path = scoped.Path();
    // First byte: the key written (0 is Vornak, 25 NbrPings, 255 a new section).
    ExpectHolds(
        [&](const std::string& s) { return fuzzcheck::CheckProfile(Bytes(s), s.size(), path); },
        "profile",
        {{"empty file", std::string(1, '\0')},
         {"value longer than its field",
          "\x19[Varn Quake]\nWorkDir=" + std::string(300, 'w') + "\nMapName=e1m1long\n"},
         {"same section twice", "\x19[Varn Ping]\nPingResp=1\n[varn ping]\nNbrPings=2\n"},
         {"key with a zero byte", std::string("\x19[Varn Ping]\nNbrPings\0x=3\n", 26)},
         {"lines ending in carriage returns only",
          std::string(1, '\0') + "[Varn Sources]\rVornak=0\r"},
         {"line ends of CR CR LF", "\x19[Varn Ping]\r\r\nNbrPings=9\r\r\n"},
         {"section line without its bracket", "\xff[Fuzz Extra\nWritten=1\n"},
         {"quoted and blank values", "\x08[Varn Sources]\nUserFing=\"\"\nUserHttp1=   \n"}});
}

// The fuzzer's pace: one input opens its file a few times, not once a key,
// and never waits for a durable replacement (two syncs an input kept the
// target at a few dozen inputs a second where the disk is slow).
TEST_F(FuzzRegressionTest, ProfileInputCostsAFewOpeningsAndNoReplacement) {
    ScopedProfile scoped;
    scoped.Write("");
    const std::string path = scoped.Path();
    // A replacement is a move into the directory, so the directory is watched; a watch on the file
    // would stay with the old inode.
    const std::string dir = path.substr(0, path.rfind('/'));
    // Non-blocking, so the read loop below ends when the queue is empty instead of waiting for
    // another event.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Placed after scoped.Write, whose openings must not count, and before the check, whose events
    // would otherwise be lost.
    ASSERT_GE(inotify_add_watch(fd, dir.c_str(), IN_OPEN | IN_MOVED_TO), 0);
    const std::string input = "\x19[Varn Ping]\nNbrPings=3\n[Varn Quake]\nWorkDir=/q\n";
    ASSERT_EQ(fuzzcheck::CheckProfile(Bytes(input), input.size(), path), "");
    int nOpens = 0, nReplacements = 0;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            nOpens += (e->mask & IN_OPEN) ? 1 : 0;
            nReplacements += (e->mask & IN_MOVED_TO) ? 1 : 0;
            // An event is a fixed part plus len bytes of name, padded so that the next event is
            // aligned again.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    close(fd);
    EXPECT_LE(nOpens, 8);
    EXPECT_EQ(nReplacements, 0);
}

TEST_F(FuzzRegressionTest, MasterReply) {
    const std::string header = "\xFF\xFF\xFF\xFFgetserversResponse";
    // Puts the length before the datagram in two bytes, high byte first: the header's 22 bytes and
    // one entry of 7 make 29, stored as 0x00 0x1D. Sizes above 65,535 do not fit.
    auto datagram = [](const std::string& d) {
        return std::string{static_cast<char>(d.size() >> 8), static_cast<char>(d.size() & 255)} + d;
    };
    // A backslash, four address bytes and the port, high byte first: 0x6590 is 26000.
    const std::string entry("\\\x0a\x01\x02\x03\x65\x90", 7);
    // One settings byte comes first, then the datagrams. The overlong length promises 65,535 bytes
    // where 29 follow, and the cut entries keep 1 and 6 of their 7 bytes.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckMasterReply(Bytes(s), s.size()); },
        "master_reply",
        {{"empty", ""},
         {"settings alone", "\x0f"},
         {"length longer than the input", std::string("\x00\xff\xff", 3) + header + entry},
         {"entry cut at every length", std::string(1, '\0') +
                                           datagram(header + entry.substr(0, 1)) +
                                           datagram(header + entry.substr(0, 6))},
         {"end marker with one zero byte",
          std::string(1, '\0') + datagram(header + "\\EOT" + std::string(1, '\0'))},
         {"same datagram past the limit", "\x08" + Repeat(datagram(header + entry), 9 * 20)},
         {"a full datagram of entries", "\x04" + datagram(header + Repeat(entry, 7 * 2000))}});
}

TEST_F(FuzzRegressionTest, MasterReplyExt) {
    auto datagram = [](const std::string& d) {
        return std::string{static_cast<char>(d.size() >> 8), static_cast<char>(d.size() & 255)} + d;
    };
    const std::string v6("/\x20\x01\x0d\xb8\0\0\0\0\0\0\0\0\0\0\0\x01\x65\x90", 19);
    // The same server as the plain entry below: ten zero bytes, two of 0xFF, its four address
    // bytes and port 26000.
    const std::string mapped("/\0\0\0\0\0\0\0\0\0\0\xff\xff\x0a\x01\x02\x03\x65\x90", 19);
    // Unlike in the plain test, no response header stands before the entries. The repeated
    // datagram has 2 + 19 + 19 = 40 bytes, so 800 bytes are 20 whole copies.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckMasterReply(Bytes(s), s.size(), true); },
        "master_reply_ext",
        {{"empty", ""},
         {"header alone", std::string(1, '\0') + datagram("")},
         {"IPv6 entry cut at every length",
          std::string(1, '\0') + datagram(v6.substr(0, 1)) + datagram(v6.substr(0, 18))},
         {"mapped and plain entry of one server",
          std::string(1, '\0') + datagram(mapped + std::string("\\\x0a\x01\x02\x03\x65\x90", 7))},
         {"a full datagram of IPv6 entries", "\x04" + datagram(Repeat(v6, 19 * 70))},
         {"same datagram past the limit", "\x08" + Repeat(datagram(v6 + mapped), 40 * 20)}});
}

TEST_F(FuzzRegressionTest, HttpResponse) {
    // The slash counts toward the location: 1 + 510 is 511 characters, or 512 bytes with a
    // terminator, and the next case has one more. Twelve digits of f are 2^48 - 1, already far
    // past 32 bits. In the chunk without line end, "def" stands where the line end belongs.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckHttpResponse(Bytes(s), s.size()); },
        "http_response",
        {{"empty", ""},
         {"line feeds only", "\n\n\n"},
         {"head that never ends", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"},
         {"location as long as its field",
          "HTTP/1.1 302 x\r\nLocation: /" + std::string(510, 'l') + "\r\n\r\n"},
         {"location one longer",
          "HTTP/1.1 302 x\r\nLocation: /" + std::string(511, 'l') + "\r\n\r\n"},
         {"chunk size of twelve digits", "ffffffffffff\r\nabc"},
         {"chunk size of thirteen digits", "fffffffffffff\r\nabc"},
         {"zero bytes in a chunk", std::string("3\r\n\0\0\0\r\n0\r\n\r\n", 13)},
         {"chunk data without its line end", "3\r\nabcdef"},
         {"bare line feeds", "2\nab\n0\n\n"}});
}

} // namespace

// The length prefix of one datagram for the QuakeWorld checks.
std::string Datagram(const std::string& bytes) {
    // High byte first, as in the datagram lambdas above. A size above 65,535 would lose its upper
    // bits; the longest list below reaches that limit exactly, with 6 + 65,529 bytes.
    return std::string(1, static_cast<char>(bytes.size() >> 8)) +
           static_cast<char>(bytes.size() & 0xFF) + bytes;
}

TEST_F(FuzzRegressionTest, QuakeWorldReplies) {
    // Two literals, since a "d" right after \xFF would be read as part of the escape.
    const std::string list("\xFF\xFF\xFF\xFF"
                           "d\n",
                           6);
    // An entry is four address bytes and a port, 0x6b6c being 27500. The repeated datagram has 2 +
    // 6 + 600 = 608 bytes with 100 entries, and 65 whole copies fit in 40,000 bytes. The longest
    // holds 10,921 entries and half of another.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckQwMasterReply(Bytes(s), s.size()); },
        "qw_master_reply",
        {{"empty", ""},
         {"header alone", std::string(1, '\0') + Datagram(list)},
         {"header one byte short", std::string(1, '\0') + Datagram(list.substr(0, 5))},
         {"an entry cut short", std::string(1, '\0') + Datagram(list + "\x0a\x01\x02\x03\x6b")},
         {"loopback from afar", std::string(1, '\0') + Datagram(list + "\x7f\x00\x00\x01\x6b\x6c")},
         {"a thousand copies over the limits",
          std::string(1, '\x02') +
              Repeat(Datagram(list + Repeat("\x0a\x01\x02\x03\x6b\x6c", 600)), 40000)},
         {"a datagram as long as its length allows",
          std::string(1, '\0') + Datagram(list + Repeat("\x0a\x01\x02\x03\x6b\x6c", 65529))}});
    const std::string part("\xFF\xFF\xFF\xFFn", 5);
    // Here the datagrams start at the first byte. The repeated part takes 2 + 5 + 4 = 11 bytes,
    // which is part.size() + 6, so nine copies come out whole. The 12,000 bytes of 34 byte lines
    // list 352 clients where maxclients says 300.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckQwStatus(Bytes(s), s.size()); },
        "qw_status",
        {{"empty", ""},
         {"header alone", Datagram(part)},
         {"NUL inside", Datagram(part + std::string("\\a\\b\0\\c\\d\n", 10))},
         {"nine copies of one part", Repeat(Datagram(part + "\\a\\b"), 9 * (part.size() + 6))},
         {"a part of 16 KB and more",
          Datagram(part + "\\h\\x\n" + Repeat("1 2 3 4 \"n\" \"s\" 1 2 \"t\"\n", 17000))},
         {"three hundred clients",
          Datagram(part + "\\maxclients\\300\n" +
                   Repeat("1 -9999 3 -4 \"\\s\\n\" \"s\" 99 -2 \"t\"\n", 12000))},
         {"quote never closed", Datagram(part + "\\a\\b\n1 2 3 4 \"abc")},
         {"numbers past int",
          Datagram(part + "\\a\\b\n99999999999 -99999999999 1 2 \"n\" \"s\" 1 2\n")},
         {"a relay of a thousand slots with typed viewers",
          Datagram(part + "\\*version\\QTV 1.12\\maxclients\\1000\n" +
                   Repeat("1 S 3 -4 \"n\" \"s\" 1 2 \"t\" \"h\"\n", 4000))},
         {"a stream line past its bounds",
          Datagram(part + "\\*version\\MVDSV\nqtv 1 \"" + std::string(300, 't') + "\" \"" +
                   std::string(80, 's') + "\" 99999999999\nqtv 2 \"x\" \"2@h:1\" 3\n")}});
}

TEST_F(FuzzRegressionTest, HubServers) {
    // The outer array and its object are two levels; the arrays under "x" add four in one nested
    // case and five in the other, which gives six and seven. In the stream case a semicolon would
    // start a new command if the url reached a Quake console as it stands.
    ExpectHolds(
        [](const std::string& s) { return fuzzcheck::CheckHubServers(Bytes(s), s.size()); },
        "hub_servers",
        {{"empty", ""},
         {"a number", "17"},
         {"an address without its port", "[{\"address\":\"192.0.2.1\"}]"},
         {"a stream with a command after it", "[{\"address\":\"192.0.2.1:1\",\"extra_info\":{\"qtv_"
                                              "stream\":{\"url\":\"1@h:1;quit\"}}}]"},
         {"nested at the depth", "[{\"address\":\"192.0.2.1:1\",\"x\":[[[[]]]]}]"},
         {"nested past the depth", "[{\"address\":\"192.0.2.1:1\",\"x\":[[[[[]]]]]}]"},
         {"past the count", "[" + Repeat("{\"address\":\"192.0.2.1:1\"},", 60) + "{}]"}});
}

TEST_F(FuzzRegressionTest, QwLinks) {
    // The NUL case passes its 11 bytes by length, which keeps the text after the zero in the
    // input. The ten digit id still fits in a 32-bit int. The last link has 9 + 600 = 609 bytes.
    ExpectHolds([](const std::string& s) { return fuzzcheck::CheckQwLink(Bytes(s), s.size()); },
                "qw_link",
                {{"empty", ""},
                 {"the scheme alone", "qw://"},
                 {"a NUL in the host", std::string("qw://a\0b:1/", 11)},
                 {"a line break in the refusal", "qw://h\n:1/"},
                 {"an id of ten digits", "qw://1234567890@h:1/qtvplay"},
                 {"a host of 300 bytes", "qw://" + std::string(300, 'a') + ":1/"},
                 {"a bracket left open", "qw://[::1:27500/"},
                 {"longer than a link", "qw://h:1/" + std::string(600, '/')}});
}
