// An HTTP reply read as it arrives: the head whole and bounded, its status,
// then the body (chunked, cut at its length, or up to the close) into a text
// of at most kListTextLimit bytes. Pure work on bytes, so it is tested and
// fuzzed without a socket.
#pragma once

#include "sources/HttpResponse.h"
#include "sources/ListText.h"

#include <string>

class CHttpReplyReader {
public:
    enum class State {
        Head,     // the head is still coming
        Body,     // the body is coming
        Done,     // the body is whole (or filled the text)
        Redirect, // a redirect; Next() is where it leads ("" when nowhere usable)
        Failed,   // Failure() says why
    };

    // base is the URL asked for; a relative Location is read against it.
    // The body keeps at most limit bytes.
    explicit CHttpReplyReader(std::string base, std::size_t limit = kListTextLimit)
        : m_base(std::move(base)), m_limit(limit) {}

    // Takes what arrived; false once no more is wanted.
    bool Take(const char* data, int size);
    // The peer closed the connection.
    void End();

    State GetState() const { return m_state; }
    const std::string& Body() const { return m_body; }
    const std::string& Next() const { return m_next; }
    // "HTTP 404", "malformed HTTP reply", "malformed chunked reply", ...
    const std::string& Failure() const { return m_failure; }

private:
    void TakeHead(const char*& data, int& size);
    void TakeBody(const char* data, int size);
    void Fail(const char* why);

    std::string m_base;
    std::size_t m_limit;
    State m_state = State::Head;
    std::string m_head;
    HttpHead m_parsed;
    long long m_nLeft = -1; // -1: up to the peer's close
    CChunkedDecoder m_decoder;
    std::string m_body;
    std::string m_next;
    std::string m_failure;
};
