// Reading an HTTP/1.1 reply: where its head ends, its status and the headers
// the list fetch needs, the chunked body coding and where a redirect leads.
// Pure text work on bounded buffers, so it can be fuzzed.
#pragma once

#include <cstddef>
#include <string>

// The longest Location that is followed, and the longest URL it may lead to.
constexpr std::size_t kMaxHttpLocation = 511;

// The offset just past the empty line that ends the head in data[0..size)
// (lines end in LF or CR LF), or -1 when the head is not complete yet.
int FindHeadEnd(const char* data, int size);

// The part of a plain HTTP reply that is the list: a reply that begins with
// a status line loses its head (a Location or any other header naming an
// address is no server), all of it when the head never ends; a reply
// without a status line (HTTP/0.9) is all body.
std::string HttpListBody(const std::string& reply);

struct HttpHead {
    int nStatus = 0;               // 100 to 999
    bool bChunked = false;         // the last transfer coding is "chunked"
    long long nContentLength = -1; // -1: none given (or chunked)
    bool bLocationTooLong = false; // longer than kMaxHttpLocation
    std::string location;          // "" when none, too long or holding a NUL
};

// Reads the status line ("HTTP/1.x NNN reason") and the headers of the
// complete head data[0..size). False when the status line is not one, or
// when a Content-Length is no number of at most 15 digits or differs from
// an earlier one (the body's end would be a guess).
bool ParseHttpHead(const char* data, int size, HttpHead& head);

// The longest size line (digits and extensions), trailer line and the most
// trailer lines a chunked body may have; beyond them it is broken.
constexpr int kMaxChunkSizeLine = 256;
constexpr int kMaxTrailerLine = 1024;
constexpr int kMaxTrailerLines = 32;

// Undoes the chunked transfer coding piece by piece, as the reply arrives.
// A size has at most 12 hex digits.
class CChunkedDecoder {
public:
    // Decodes in[0..nIn) into out, at most nOut bytes. Returns the body bytes
    // written and puts the input bytes taken into *pUsed: all of them unless
    // out filled up or the body ended (Done) or broke (Failed).
    int Feed(const char* in, int nIn, char* out, int nOut, int* pUsed);
    bool Done() const { return m_state == State::Done; }
    bool Failed() const { return m_state == State::Failed; }

private:
    enum class State {
        Size,
        SizeTail,
        SizeLineFeed,
        Data,
        DataCarriage,
        DataLineFeed,
        TrailerStart,
        Trailer,
        TrailerLineFeed,
        Done,
        Failed
    };
    void BeginSizeLine();
    void EndSizeLine();

    State m_state = State::Size;
    long long m_nLeft = 0;
    int m_nDigits = 0;
    int m_nLine = 0;     // bytes of the current size or trailer line
    int m_nTrailers = 0; // trailer lines seen
};

// The absolute URL that a Location value leads to from pszBase: a URL of its
// own ("https://...", "http://..."), a scheme-relative "//host/path", a path
// from the root "/path" or one relative to the base's folder; a fragment is
// dropped. False, with out left alone, when the base is no http(s) URL or
// the location or the result is longer than kMaxHttpLocation.
bool ResolveLocation(const char* pszBase, const char* pszLocation, std::string& out);
