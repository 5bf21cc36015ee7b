// What the reading of an HTTPS reply must hold for any bytes: the head ends
// at a line feed inside the input, a parsed head has a three-digit status
// and a location within its limit, the chunked decoder gives the same body however
// the input is split and the output is sized, never more than came in, and
// gives back exactly what was encoded; a resolved redirect is an http(s) URL.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "sources/HttpResponse.h"
#include "sources/HttpUrl.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

namespace fuzzcheck {

struct Decoded {
    std::string body;
    bool bDone = false;
    bool bFailed = false;
    std::string broken; // a property of Feed itself that did not hold
};

// Feeds the input in pieces of the given sizes (cycled) into outputs of
// nOut bytes, as a fetch does.
inline Decoded DecodeChunked(const std::string& in, const std::string& sizes, int nOut) {
    Decoded d;
    CChunkedDecoder decoder;
    std::size_t pos = 0;
    std::size_t turn = 0;
    char out[300];
    while (pos < in.size() && !decoder.Done() && !decoder.Failed()) {
        int piece = sizes.empty()
                        ? static_cast<int>(in.size() - pos)
                        : 1 + static_cast<unsigned char>(sizes[turn++ % sizes.size()]) % 64;
        if (static_cast<std::size_t>(piece) > in.size() - pos)
            piece = static_cast<int>(in.size() - pos);
        int used = 0;
        const int written = decoder.Feed(in.data() + pos, piece, out, nOut, &used);
        if (written < 0 || written > nOut || used < 0 || used > piece || written > used) {
            d.broken = "feed out of bounds";
            return d;
        }
        if (written == 0 && used == 0 && !decoder.Done() && !decoder.Failed()) {
            d.broken = "feed took nothing";
            return d;
        }
        d.body.append(out, static_cast<std::size_t>(written));
        pos += static_cast<std::size_t>(used);
    }
    d.bDone = decoder.Done();
    d.bFailed = decoder.Failed();
    return d;
}

inline std::string CheckHttpResponse(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int n = static_cast<int>(size < 100000 ? size : 100000);

    const int headEnd = FindHeadEnd(input.data(), n);
    if (headEnd < -1 || headEnd == 0 || headEnd > n)
        return "head end outside the input: " + std::to_string(headEnd);
    if (headEnd > 0 && input[static_cast<std::size_t>(headEnd - 1)] != '\n')
        return "head does not end with a line feed";

    HttpHead head;
    if (ParseHttpHead(input.data(), headEnd > 0 ? headEnd : n, head)) {
        if (head.nStatus < 100 || head.nStatus > 999)
            return "status out of range: " + std::to_string(head.nStatus);
        if (head.location.size() > kMaxHttpLocation)
            return "location beyond its limit";
        if (head.location.find('\0') != std::string::npos)
            return "location holding a NUL";
        if (head.bChunked && head.nContentLength != -1)
            return "a length kept beside the chunked coding";
        if (head.bLocationTooLong && !head.location.empty())
            return "a too long location kept";
        std::string next;
        if (ResolveLocation("https://list.invalid:27950/raw/FTE-Quake?x=1", head.location.c_str(),
                            next)) {
            if (next.size() > kMaxHttpLocation)
                return "resolved location beyond its limit";
            UrlParts parts;
            if (strncasecmp(next.c_str(), "http", 4) != 0)
                return "resolved location is no URL: " + next;
            if (next.find('#') != std::string::npos)
                return "fragment kept: " + next;
            (void)ParseUrl(next.c_str(), parts);
        }
    }

    // The body after the head, or the whole input, as a chunked body.
    const std::string body = headEnd > 0 ? input.substr(static_cast<std::size_t>(headEnd)) : input;
    const Decoded whole = DecodeChunked(body, "", 255);
    const Decoded split = DecodeChunked(body, input.substr(0, 16), 7);
    for (const Decoded* d : {&whole, &split})
        if (!d->broken.empty())
            return d->broken;
    if (whole.body.size() > body.size())
        return "decoded more than came in";
    if (whole.body != split.body || whole.bDone != split.bDone || whole.bFailed != split.bFailed)
        return "the split decode differs from the whole one";

    // The input encoded in chunks of sizes it chooses itself comes back whole.
    std::string encoded;
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t pos = 0, turn = 0; pos < input.size(); ++turn) {
        std::size_t chunk = 1 + static_cast<unsigned char>(input[turn % input.size()]) % 300;
        if (chunk > input.size() - pos)
            chunk = input.size() - pos;
        std::string hex;
        for (std::size_t v = chunk; v; v /= 16)
            hex.insert(hex.begin(), kHex[v % 16]);
        encoded += hex + (turn % 3 == 1 ? ";ext=1\r\n" : "\r\n");
        encoded += input.substr(pos, chunk) + "\r\n";
        pos += chunk;
    }
    encoded += "0\r\nTrailer: x\r\n\r\n";
    const Decoded round = DecodeChunked(encoded, input.substr(0, 8), 13);
    if (!round.broken.empty())
        return round.broken;
    if (round.body != input || !round.bDone)
        return "an encoded body did not come back whole";
    return {};
}

} // namespace fuzzcheck
