// The HTTP reply reader on whole replies: where the head ends, which
// statuses and lengths it takes, the chunked coding's limits and where a
// redirect leads. Each reply is read whole and byte by byte, with the same
// outcome.
#include "sources/HttpReplyReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using State = CHttpReplyReader::State;

// Each row of one table gives a reply, whether the peer then closes, and the state and string
// expected. Read feeds the reply to a new CHttpReplyReader, in one call or one byte per call, and
// reduces the reader to its state and the string that belongs to it. The test compares both ways
// with the same row, so the outcome may not depend on how the bytes were split. This base has a
// port and a folder because the redirect rows need both.
constexpr const char kBase[] = "https://list.invalid:8443/q/start";

struct ReaderCase {
    const char* name;
    std::string reply;
    // False means that the reader must reach its state from the bytes alone, without being told of
    // a close.
    bool bClose; // the peer closes after the reply
    State state;
    std::string result; // the body, the next URL or the failure
    // Last and with a default, so a row may leave it out; only the row for a base without a path
    // sets its own.
    const char* base = kBase;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

const std::string kOk = "HTTP/1.1 200 OK\r\n";
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
// "https://" and a host of the longest length a URL may have, then "/".
const std::string kLongHostUrl = "https://" + std::string(255, 'h') + "/";

struct Outcome {
    State state;
    std::string result;
};

Outcome Read(const ReaderCase& c, bool bByteByByte) {
    CHttpReplyReader reader(c.base);
    if (bByteByByte) {
        // Feeding stops once Take returns false, as for a caller that stops reading then. Bytes
        // behind the end of a body, such as "def" after a length of 3, need not be offered.
        for (char byte : c.reply)
            if (!reader.Take(&byte, 1))
                break;
    } else {
        // The return value is not needed, for the state read below tells how it ended.
        reader.Take(c.reply.data(), static_cast<int>(c.reply.size()));
    }
    // Rows with a bad head close too, so End must leave that failure in place: the 404 row still
    // expects "HTTP 404" after it.
    if (c.bClose)
        reader.End();
    switch (reader.GetState()) {
    case State::Redirect:
        return {reader.GetState(), reader.Next()};
    case State::Failed:
        return {reader.GetState(), reader.Failure()};
    // Done gives the body, and so does a reader that still waits for bytes; the comparison of
    // states then shows the difference.
    default:
        return {reader.GetState(), reader.Body()};
    }
}

TEST(HttpReplyReader, RepliesAreReadToTheirRulesAndBounds) {
    const ReaderCase cases[] = {
        // The head ends at an empty line, or one of a lone CR; another
        // one-byte line is a header line like any other.
        {"a one-byte line that is no CR does not end the head",
         kOk + "x\nContent-Length: 3\r\n\r\nabcdef", false, State::Done, "abc"},
        {"a lone CR line ends the head", kOk + "Content-Length: 3\n\r\nabcdef", false, State::Done,
         "abc"},
        {"a status of three digits is taken", "HTTP/1.0 204 None\r\n\r\n", true, State::Done, ""},
        {"a status that begins with 0 is no status", "HTTP/1.1 099 Odd\r\n\r\nabc", true,
         State::Failed, "malformed HTTP reply"},
        {"any status but 2xx fails", "HTTP/1.1 404 Not Found\r\n\r\n", true, State::Failed,
         "HTTP 404"},
        // Two lengths that differ leave the body's end a guess.
        {"two different lengths are refused",
         kOk + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabcdef", true, State::Failed,
         "malformed HTTP reply"},
        {"the same length twice is one length",
         kOk + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nabcdef", false, State::Done, "abc"},
        {"a length of 15 digits is taken", kOk + "Content-Length: 000000000000003\r\n\r\nabcdef",
         false, State::Done, "abc"},
        {"a length of 16 digits is refused", kOk + "Content-Length: 0000000000000003\r\n\r\nabcdef",
         true, State::Failed, "malformed HTTP reply"},
        {"a length beyond 64 bits is refused, not wrapped",
         kOk + "Content-Length: 18446744073709551619\r\n\r\nabcdef", true, State::Failed,
         "malformed HTTP reply"},
        {"a length that is no number is refused", kOk + "Content-Length: 3x\r\n\r\nabc", true,
         State::Failed, "malformed HTTP reply"},
        {"without a length the body runs to the close", kOk + "\r\nabc", true, State::Done, "abc"},
        {"a head that never ends is cut", kOk + Repeat("X-Pad: yyyyyyyyyyyyyy\r\n", 400), false,
         State::Failed, "reply head too long"},
        {"a close before the head is no reply", "HTTP/1.1 200", true, State::Failed,
         "connection closed before the reply"},
        // The chunked coding.
        {"a size of 12 hex digits is taken", kChunked + "000000000003\r\nabc\r\n0\r\n\r\n", false,
         State::Done, "abc"},
        {"a size of 13 hex digits is refused", kChunked + "0000000000003\r\nabc\r\n0\r\n\r\n", true,
         State::Failed, "malformed chunked reply"},
        {"the zero-size chunk ends the body without the close",
         kChunked + "3\r\nabc\r\n0\r\n\r\n3\r\nxyz\r\n", false, State::Done, "abc"},
        {"a chunked body cut by the close keeps what came", kChunked + "3\r\nabc\r\n5\r\nde", true,
         State::Done, "abcde"},
        {"extensions within the size line's bound are skipped",
         kChunked + "3;" + std::string(250, 'e') + "\r\nabc\r\n0\r\n\r\n", false, State::Done,
         "abc"},
        // An empty size line is no size at all, least of all the last
        // chunk's 0.
        {"an empty size line is refused", kChunked + "3\r\nabc\r\n\r\n", true, State::Failed,
         "malformed chunked reply"},
        {"an empty size line of a bare LF is refused", kChunked + "3\nabc\n\n", true, State::Failed,
         "malformed chunked reply"},
        {"a size line of an extension alone is refused", kChunked + ";x\r\nabc\r\n0\r\n\r\n", true,
         State::Failed, "malformed chunked reply"},
        {"a size line that never ends is refused", kChunked + "1;" + std::string(5000, 'e'), false,
         State::Failed, "malformed chunked reply"},
        {"32 trailer lines are taken",
         kChunked + "3\r\nabc\r\n0\r\n" + Repeat("X-T: y\r\n", 32) + "\r\n", false, State::Done,
         "abc"},
        {"trailer lines without end are refused",
         kChunked + "3\r\nabc\r\n0\r\n" + Repeat("X-T: y\r\n", 5000), false, State::Failed,
         "malformed chunked reply"},
        {"a trailer line that never ends is refused",
         kChunked + "3\r\nabc\r\n0\r\nX-T: " + std::string(5000, 'y'), false, State::Failed,
         "malformed chunked reply"},
        // Where a redirect leads.
        {"a relative location is read against the base's folder",
         "HTTP/1.1 302 Found\r\nLocation: next?x=1#top\r\n\r\n", false, State::Redirect,
         "https://list.invalid:8443/q/next?x=1"},
        {"a relative location against a base without a path",
         "HTTP/1.1 302 Found\r\nLocation: next\r\n\r\n", false, State::Redirect,
         "https://list.invalid:8443/next", "https://list.invalid:8443"},
        {"a location from the root", "HTTP/1.1 301 Moved\r\nLocation: /r/list\r\n\r\n", false,
         State::Redirect, "https://list.invalid:8443/r/list"},
        {"a scheme-relative location keeps the scheme",
         "HTTP/1.1 307 Temporary\r\nLocation: //other.invalid/list\r\n\r\n", false, State::Redirect,
         "https://other.invalid/list"},
        {"a location that does not fit leads nowhere",
         "HTTP/1.1 308 Again\r\nLocation: " + std::string(500, 'n') + "\r\n\r\n", false,
         State::Redirect, ""},
        // A Location of 511 bytes is the longest taken, and 511 bytes the
        // longest URL one leads to; each next to one a byte longer that would
        // still be a URL to fetch.
        {"a location of the longest length is followed",
         "HTTP/1.1 302 Found\r\nLocation: " + kLongHostUrl + std::string(247, 'p') + "\r\n\r\n",
         false, State::Redirect, kLongHostUrl + std::string(247, 'p')},
        {"a location a byte longer is no redirect at all",
         "HTTP/1.1 302 Found\r\nLocation: " + kLongHostUrl + std::string(248, 'p') + "\r\n\r\n",
         false, State::Failed, "HTTP 302"},
        {"a scheme-relative location to a URL of the longest length is followed",
         "HTTP/1.1 302 Found\r\nLocation: " + kLongHostUrl.substr(6) + std::string(247, 'p') +
             "\r\n\r\n",
         false, State::Redirect, kLongHostUrl + std::string(247, 'p')},
        {"a scheme-relative location to a URL a byte longer leads nowhere",
         "HTTP/1.1 302 Found\r\nLocation: " + kLongHostUrl.substr(6) + std::string(248, 'p') +
             "\r\n\r\n",
         false, State::Redirect, ""},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool bByteByByte : {false, true}) {
            SCOPED_TRACE(bByteByByte ? "byte by byte" : "whole");
            const Outcome got = Read(c, bByteByByte);
            EXPECT_EQ(static_cast<int>(got.state), static_cast<int>(c.state));
            EXPECT_EQ(got.result, c.result);
        }
    }
}

} // namespace
