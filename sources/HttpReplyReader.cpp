/*
 * Turns the pieces of an HTTP reply, split at any point, into a bounded body, a redirect target or
 * a failure text. Take first gathers the head in m_head; once that is whole, its status and fields
 * decide whether m_state moves to Body, Done, Redirect or Failed. Body bytes then go into m_body,
 * either directly or through the chunk decoder. The owner feeds Take until it returns false and
 * calls End when the peer closes.
 */
#include "sources/HttpReplyReader.h"

#include "sources/HttpUrl.h"

#include <string>

namespace {
// A list server's head is a few hundred bytes; more is no list server.
constexpr std::size_t kHeadSize = 8192;

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

void CHttpReplyReader::Fail(const char* why) {
    m_state = State::Failed;
    m_failure = why;
}

bool CHttpReplyReader::Take(const char* data, int size) {
    if (m_state == State::Head)
        TakeHead(data, size);
    // Not an else branch: TakeHead moves data and size past the head, so body bytes that came in
    // the same piece are read at once.
    if (m_state == State::Body && size > 0)
        TakeBody(data, size);
    return m_state == State::Head || m_state == State::Body;
}

void CHttpReplyReader::TakeHead(const char*& data, int& size) {
    // Only what fits the head's bound is looked at; the rest, if the head
    // ends inside it, is the body's beginning.
    const std::size_t before = m_head.size();
    const std::size_t room = kHeadSize - before;
    const std::size_t n =
        static_cast<std::size_t>(size) < room ? static_cast<std::size_t>(size) : room;
    m_head.append(data, n);
    const int end = FindHeadEnd(m_head.data(), static_cast<int>(m_head.size()));
    if (end < 0) {
        if (m_head.size() == kHeadSize)
            Fail("reply head too long");
        data += n;
        size -= static_cast<int>(n);
        return;
    }
    // An end within the earlier bytes would have been found by an earlier call, so end lies beyond
    // before. With 100 bytes held and a piece of 50, an end at 120 uses 20 bytes and leaves 30 for
    // the body.
    const std::size_t used = static_cast<std::size_t>(end) - before;
    data += used;
    size -= static_cast<int>(used);
    m_head.resize(static_cast<std::size_t>(end));
    if (!ParseHttpHead(m_head.data(), end, m_parsed)) {
        Fail("malformed HTTP reply");
        return;
    }
    // A redirect status whose location is empty falls through to the range check and fails as,
    // say, "HTTP 302".
    if (IsRedirect(m_parsed.nStatus) && !m_parsed.location.empty()) {
        m_state = State::Redirect;
        std::string next;
        UrlParts parts;
        if (ResolveLocation(m_base.c_str(), m_parsed.location.c_str(), next) &&
            ParseUrl(next.c_str(), parts))
            m_next = std::move(next);
        return;
    }
    if (m_parsed.nStatus < 200 || m_parsed.nStatus > 299) {
        Fail(("HTTP " + std::to_string(m_parsed.nStatus)).c_str());
        return;
    }
    m_nLeft = m_parsed.bChunked ? -1 : m_parsed.nContentLength;
    m_state = m_nLeft == 0 ? State::Done : State::Body;
}

void CHttpReplyReader::TakeBody(const char* data, int size) {
    if (!m_parsed.bChunked) {
        std::size_t n = static_cast<std::size_t>(size);
        // Bytes past the announced length are dropped; with m_nLeft at -1 there is no such bound,
        // and the body runs until End or the limit.
        if (m_nLeft >= 0 && static_cast<long long>(n) > m_nLeft)
            n = static_cast<std::size_t>(m_nLeft);
        AppendListText(m_body, data, n, m_limit);
        if (m_nLeft >= 0)
            m_nLeft -= static_cast<long long>(n);
        if (m_nLeft == 0 || m_body.size() >= m_limit)
            m_state = State::Done;
        return;
    }
    char out[4096];
    while (size > 0) {
        const std::size_t room = m_limit - m_body.size();
        const int nOut = room < sizeof out ? static_cast<int>(room) : static_cast<int>(sizeof out);
        int used = 0;
        const int written = m_decoder.Feed(data, size, out, nOut, &used);
        AppendListText(m_body, out, static_cast<std::size_t>(written), m_limit);
        data += used;
        size -= used;
        if (m_decoder.Failed()) {
            Fail("malformed chunked reply");
            return;
        }
        if (m_decoder.Done() || m_body.size() >= m_limit) {
            m_state = State::Done;
            return;
        }
        // A turn that neither consumed nor wrote anything would repeat forever, so it ends the
        // loop.
        if (used == 0 && written == 0)
            return;
    }
}

void CHttpReplyReader::End() {
    if (m_state == State::Head) {
        Fail("connection closed before the reply");
    } else if (m_state == State::Body) {
        // A body cut by the peer counts with what arrived, as on plain HTTP.
        m_state = State::Done;
    }
}
