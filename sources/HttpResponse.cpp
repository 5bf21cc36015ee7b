/*
 * Takes HTTP replies apart as plain bytes: it finds the head's end, reads the status and three
 * header fields, undoes chunked framing and turns a redirect's location into a full URL.
 * FindHeadEnd comes first, for ParseHttpHead reads all it is given as head, and what follows is
 * the body. The head's bChunked tells whether that body must pass through CChunkedDecoder, which
 * keeps its place in its members and so takes pieces of any size. HttpListBody serves a reply
 * already held whole and removes the head without parsing it.
 */
#include "sources/HttpResponse.h"

#include "servers/NumberReader.h"

#include <cstring>
#include <strings.h>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// [begin, end) without blanks at either side and a CR at the end.
void Trim(const char*& begin, const char*& end) {
    while (end > begin && (IsBlank(end[-1]) || end[-1] == '\r'))
        --end;
    while (begin < end && IsBlank(*begin))
        ++begin;
}

bool NameIs(const char* begin, const char* end, const char* name) {
    const std::size_t length = std::strlen(name);
    return static_cast<std::size_t>(end - begin) == length && strncasecmp(begin, name, length) == 0;
}

// Whether the last element of a comma-separated coding list is "chunked".
bool LastCodingIsChunked(const char* begin, const char* end) {
    // Runs back from the end to the last comma: "gzip, chunked" gives true and "chunked, gzip"
    // false, since the chunk sizes can mark the body's end only when chunked was applied last.
    const char* last = end;
    while (last > begin && last[-1] != ',')
        --last;
    Trim(last, end);
    return NameIs(last, end, "chunked");
}

long long ReadLength(const char* begin, const char* end) {
    // Fifteen digits stay below 10 to the 15th, so the sum cannot overflow a long long. An empty
    // value is no number either.
    if (begin == end || end - begin > 15)
        return -1;
    long long n = 0;
    for (const char* p = begin; p < end; ++p) {
        if (!IsDigit(*p))
            return -1;
        n = n * 10 + (*p - '0');
    }
    return n;
}

} // namespace

int FindHeadEnd(const char* data, int size) {
    // A line that is empty but for an optional CR ends the head.
    int lineStart = 0;
    for (int i = 0; i < size; ++i) {
        if (data[i] != '\n')
            continue;
        // In "A", CR, LF, CR, LF the first line feed, at 2, closes a line of length 2; the second,
        // at 4, closes a line holding just the CR. The result is then 5, the offset of the body's
        // first byte.
        const int length = i - lineStart;
        if (length == 0 || (length == 1 && data[lineStart] == '\r'))
            return i + 1;
        lineStart = i + 1;
    }
    return -1;
}

std::string HttpListBody(const std::string& reply) {
    // A reply without a status line is taken as bare text and returned whole. One that has a
    // status line but no end of head yields an empty string, so header lines never pass as list
    // text.
    if (reply.compare(0, 5, "HTTP/") != 0)
        return reply;
    const int end = FindHeadEnd(reply.data(), static_cast<int>(reply.size()));
    return end < 0 ? std::string() : reply.substr(static_cast<std::size_t>(end));
}

bool ParseHttpHead(const char* data, int size, HttpHead& head) {
    head = HttpHead{};
    const char* p = data;
    const char* const end = data + size;
    const char* lineEnd =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(size)));
    if (!lineEnd)
        lineEnd = end;
    // "HTTP/" digit "." digit, a blank, three digits, then a blank or the end.
    const std::size_t statusLength = static_cast<std::size_t>(lineEnd - p);
    // "HTTP/1.1 200" has exactly 12 characters, so the length test comes first and keeps the
    // indexes up to 11 inside the line. A leading zero is refused, which leaves statuses 100 to
    // 999.
    if (statusLength < 12 || std::memcmp(p, "HTTP/", 5) != 0 || !IsDigit(p[5]) || p[6] != '.' ||
        !IsDigit(p[7]) || p[8] != ' ' || !IsDigit(p[9]) || !IsDigit(p[10]) || !IsDigit(p[11]) ||
        p[9] == '0')
        return false;
    if (statusLength > 12 && p[12] != ' ' && p[12] != '\r')
        return false;
    head.nStatus = (p[9] - '0') * 100 + (p[10] - '0') * 10 + (p[11] - '0');

    for (p = lineEnd < end ? lineEnd + 1 : end; p < end;) {
        const char* next =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* stop = next ? next : end;
        const char* colon =
            static_cast<const char*>(std::memchr(p, ':', static_cast<std::size_t>(stop - p)));
        if (colon) {
            const char* name = p;
            const char* nameEnd = colon;
            const char* value = colon + 1;
            const char* valueEnd = stop;
            Trim(value, valueEnd);
            if (NameIs(name, nameEnd, "Transfer-Encoding")) {
                head.bChunked = LastCodingIsChunked(value, valueEnd);
            } else if (NameIs(name, nameEnd, "Content-Length")) {
                // A length that is no number, or two that differ, leave the
                // body's end unknown: such a reply is not read at all.
                const long long length = ReadLength(value, valueEnd);
                // The same number given twice passes. The check holds for a chunked reply too,
                // since its length is dropped only after the loop.
                if (length < 0 || (head.nContentLength >= 0 && length != head.nContentLength))
                    return false;
                head.nContentLength = length;
            } else if (NameIs(name, nameEnd, "Location")) {
                const std::size_t length = static_cast<std::size_t>(valueEnd - value);
                head.bLocationTooLong = length > kMaxHttpLocation;
                // ResolveLocation takes C strings, so a zero byte would cut the location short and
                // lead elsewhere; such a field is left empty instead.
                if (!head.bLocationTooLong && std::memchr(value, '\0', length) == nullptr)
                    head.location.assign(value, length);
                else
                    head.location.clear();
            }
        }
        p = next ? next + 1 : end;
    }
    // The chunk sizes tell where such a body ends, so a length sent beside them must not cut it.
    if (head.bChunked)
        head.nContentLength = -1;
    return true;
}

// Runs a state machine over the input and returns the number of bytes written to out, with *pUsed
// set to the bytes consumed. It stops when the input is used up, when chunk data meets a full out,
// or at Done or Failed. After a full out the caller must pass the unused rest again with fresh
// room. A byte that breaks the framing is not counted as used, and data written before it is still
// returned.
int CChunkedDecoder::Feed(const char* in, int nIn, char* out, int nOut, int* pUsed) {
    int used = 0;
    int written = 0;
    while (used < nIn && m_state != State::Done && m_state != State::Failed) {
        const char c = in[used];
        // Every line of the framing is bounded, so a peer that never ends
        // one, or sends trailers without end, breaks the reply.
        if (m_state == State::Size || m_state == State::SizeTail) {
            if (++m_nLine > kMaxChunkSizeLine) {
                m_state = State::Failed;
                continue;
            }
        } else if (m_state == State::TrailerStart || m_state == State::Trailer) {
            if (++m_nLine > kMaxTrailerLine) {
                m_state = State::Failed;
                continue;
            }
        }
        switch (m_state) {
        case State::Size: {
            const int digit = HexDigit(c);
            if (digit >= 0) {
                // Far beyond any list page; a longer size is a broken reply.
                if (++m_nDigits > 12) {
                    m_state = State::Failed;
                    continue;
                }
                // "1a" gives 1, then 1 * 16 + 10 = 26. Twelve digits stay below 2 to the 48th, so
                // the value cannot overflow.
                m_nLeft = m_nLeft * 16 + digit;
            } else if (m_nDigits == 0) {
                m_state = State::Failed;
                continue;
            } else if (c == ';' || IsBlank(c)) {
                m_state = State::SizeTail;
            } else if (c == '\r') {
                m_state = State::SizeLineFeed;
            } else if (c == '\n') {
                EndSizeLine();
            } else {
                m_state = State::Failed;
                continue;
            }
            ++used;
            break;
        }
        case State::SizeTail: // extensions are skipped
            if (c == '\n')
                EndSizeLine();
            ++used;
            break;
        case State::SizeLineFeed:
            if (c != '\n') {
                m_state = State::Failed;
                continue;
            }
            EndSizeLine();
            ++used;
            break;
        case State::Data: {
            // Copies the smallest of the input at hand, the chunk's rest and the room in out. With
            // 100 bytes left in the chunk, 40 at hand and ample room, 40 are copied and 60 wait
            // for the next call. A full out makes n zero, and returning with the state unchanged
            // lets that call resume here.
            long long n = nIn - used;
            if (n > m_nLeft)
                n = m_nLeft;
            if (n > nOut - written)
                n = nOut - written;
            if (n <= 0) {
                *pUsed = used;
                return written;
            }
            std::memcpy(out + written, in + used, static_cast<std::size_t>(n));
            written += static_cast<int>(n);
            used += static_cast<int>(n);
            m_nLeft -= n;
            if (m_nLeft == 0)
                m_state = State::DataCarriage;
            break;
        }
        case State::DataCarriage:
            if (c == '\r') {
                m_state = State::DataLineFeed;
            } else if (c == '\n') {
                BeginSizeLine();
            } else {
                m_state = State::Failed;
                continue;
            }
            ++used;
            break;
        case State::DataLineFeed:
            if (c != '\n') {
                m_state = State::Failed;
                continue;
            }
            BeginSizeLine();
            ++used;
            break;
        // Reached after the zero-size chunk and after each trailer line. An empty line here ends
        // the reply; any other first byte opens a trailer line, whose content is skipped.
        case State::TrailerStart:
            if (c == '\n')
                m_state = State::Done;
            else if (c == '\r')
                m_state = State::TrailerLineFeed;
            else
                m_state = State::Trailer;
            ++used;
            break;
        case State::Trailer:
            if (c == '\n') {
                // The byte count starts again for each line, while m_nTrailers keeps running, so
                // both the length and the number of trailer lines are bounded.
                if (++m_nTrailers > kMaxTrailerLines) {
                    m_state = State::Failed;
                    continue;
                }
                m_state = State::TrailerStart;
                m_nLine = 0;
            }
            ++used;
            break;
        case State::TrailerLineFeed:
            if (c != '\n') {
                m_state = State::Failed;
                continue;
            }
            m_state = State::Done;
            ++used;
            break;
        case State::Done:
        case State::Failed:
            break;
        }
    }
    *pUsed = used;
    return written;
}

// m_nLeft needs no reset: the data state is left only when it has counted down to 0, so the next
// size builds up from there.
void CChunkedDecoder::BeginSizeLine() {
    m_state = State::Size;
    m_nDigits = 0;
    m_nLine = 0;
}

// A size of 0 marks the last chunk: no data follows it, and the trailer part begins.
void CChunkedDecoder::EndSizeLine() {
    m_state = m_nLeft > 0 ? State::Data : State::TrailerStart;
    m_nLine = 0;
}

bool ResolveLocation(const char* pszBase, const char* pszLocation, std::string& out) {
    if (!pszBase || !pszLocation)
        return false;
    // The base's scheme with "://", and its authority up to the path.
    const char* schemeEnd = std::strstr(pszBase, "://");
    if (!schemeEnd)
        return false;
    const std::size_t schemeLength = static_cast<std::size_t>(schemeEnd - pszBase);
    // The length is compared as well as the letters, so a longer scheme that merely starts with
    // "http" does not match.
    const bool bKnownScheme = (schemeLength == 4 && strncasecmp(pszBase, "http", 4) == 0) ||
                              (schemeLength == 5 && strncasecmp(pszBase, "https", 5) == 0);
    if (!bKnownScheme)
        return false;
    const char* authority = schemeEnd + 3;
    const char* basePath = std::strchr(authority, '/');
    if (!basePath)
        basePath = authority + std::strlen(authority);

    // The location without its fragment.
    std::string location = pszLocation;
    if (location.size() > kMaxHttpLocation)
        return false;
    location.resize(location.find('#') == std::string::npos ? location.size() : location.find('#'));
    if (location.empty())
        return false;

    // Each form: the whole result is built, then held to the limit.
    std::string result;
    if (strncasecmp(location.c_str(), "http://", 7) == 0 ||
        strncasecmp(location.c_str(), "https://", 8) == 0) {
        result = location;
    } else if (location.compare(0, 2, "//") == 0) {
        result.assign(pszBase, schemeLength);
        result += ':' + location;
    } else if (location[0] == '/') {
        result.assign(pszBase, static_cast<std::size_t>(basePath - pszBase));
        result += location;
    } else {
        // Relative to the folder of the base's path (its query cut off first).
        const char* pathEnd = basePath + std::strcspn(basePath, "?");
        const char* folderEnd = basePath;
        // For a base path "/a/b?x/y" the folder is "/a/", so the location "c" becomes "/a/c"; the
        // slash inside the query is not seen, because the scan stops at the question mark.
        for (const char* q = basePath; q < pathEnd; ++q)
            if (*q == '/')
                folderEnd = q + 1;
        result.assign(pszBase, static_cast<std::size_t>(folderEnd - pszBase));
        // No slash was found, so the base ends with its authority; without this one the location
        // would run into the host name.
        if (folderEnd == basePath)
            result += '/';
        result += location;
    }
    // A location within the limit can outgrow it once the base's part stands in front. out is
    // assigned only after this check, so it keeps its old value whenever false is returned.
    if (result.size() > kMaxHttpLocation)
        return false;
    out = std::move(result);
    return true;
}
