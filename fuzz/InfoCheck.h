// What the getinfo exchange must hold for any input: an infoResponse read
// and applied to a record keeps the names terminated, takes them from the datagram's
// own pairs and only with the challenge sent, and a refused datagram leaves
// the record alone; a request built from any random bytes has the fixed
// shape and a challenge that its echo, and only its echo, answers.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "probe/InfoResponse.h"
#include "servers/ServerLine.h"

#include <cstring>
#include <memory>
#include <string>

namespace fuzzcheck {

constexpr char kFuzzChallenge[] = "Fuzz1234";

// Whether "\key\" followed by value (as cut into its field) is in the datagram.
inline bool PairIn(const std::string& datagram, const char* key, const char* value) {
    return datagram.find(std::string("\\") + key + "\\" + value) != std::string::npos;
}

inline std::string CheckInfoResponse(const std::uint8_t* data, std::size_t size) {
    if (size > 65536)
        return {};
    const int n = static_cast<int>(size);
    // A copy of exactly the datagram's size, so any read behind it is seen.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(exact.get(), data, size);

    CServerInfo info;
    ParseServerText("10.1.2.3", 8, info.m_addr);
    info.m_strHostName = "earlier host";
    info.m_strMapName = "e1m1";
    info.m_strModName = "earlier mod";
    info.m_nPlayers = 3;
    info.m_nMaxPlayers = 8;
    info.m_nProtocol = 7;
    InfoReply reply;
    const bool bParsed = ParseInfoResponse(exact.get(), n, kFuzzChallenge, &reply);
    for (const auto* text : {&reply.hostName, &reply.mapName, &reply.modName})
        if (*text && (!bParsed || (*text)->find('\0') != std::string::npos))
            return bParsed ? "a name with a NUL inside" : "a refused datagram gave a value";
    if (bParsed)
        ApplyInfoReply(reply, info);
    const std::string datagram(reinterpret_cast<const char*>(data), size);
    if (!bParsed) {
        if (info.m_strHostName != "earlier host" || info.m_strMapName != "e1m1" ||
            info.m_strModName != "earlier mod" || info.m_nPlayers != 3 || info.m_nMaxPlayers != 8 ||
            info.m_nProtocol != 7)
            return "a refused datagram changed the record";
    } else {
        if (size > kInfoResponseMaxSize)
            return "a datagram of " + std::to_string(size) + " bytes was taken";
        if (!LooksLikeInfoResponse(data, n))
            return "taken without the infoResponse header";
        const std::string echo = std::string("\\challenge\\") + kFuzzChallenge;
        bool bEchoed = false;
        for (std::size_t at = datagram.find(echo); at != std::string::npos && !bEchoed;
             at = datagram.find(echo, at + 1)) {
            const std::size_t after = at + echo.size();
            bEchoed = after == size || datagram[after] == '\\' ||
                      (after + 1 == size && datagram[after] == '\0');
        }
        if (!bEchoed)
            return "taken without the challenge sent";
        if (info.m_nPlayers < 0 || info.m_nPlayers > 255 || info.m_nMaxPlayers < 0 ||
            info.m_nMaxPlayers > 255 || info.m_nProtocol < 0 || info.m_nProtocol > 65535)
            return "counts out of their ranges";
        if ((!info.m_strHostName.empty() &&
             !PairIn(datagram, "hostname", info.m_strHostName.c_str())) ||
            (!info.m_strMapName.empty() &&
             !PairIn(datagram, "mapname", info.m_strMapName.c_str())) ||
            (!info.m_strModName.empty() && !PairIn(datagram, "modname", info.m_strModName.c_str())))
            return "a name not taken from its pair";
    }
    for (int bNoResponse : {0, 1}) {
        info.m_bNoResponse = bNoResponse;
        char line[256];
        std::memset(line, 'x', sizeof line);
        FormatServerLine(&info, line, sizeof line);
        if (!std::memchr(line, 0, sizeof line))
            return "display line without terminator";
        if (std::strlen(line) < 24 || std::string(line + 9, 15) != "10.1.2.3       ")
            return std::string("address column moved: ") + line;
    }
    return {};
}

inline bool IsChallengeText(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length < kChallengeMinLength || length > kChallengeMaxLength)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

inline std::string CheckInfoRequest(const std::uint8_t* data, std::size_t size) {
    // The input as the random bytes of a challenge.
    char challenge[kChallengeSize];
    std::memset(challenge, 'x', sizeof challenge);
    MakeChallenge(data, size, challenge);
    if (!Terminated(challenge) || !IsChallengeText(challenge))
        return std::string("challenge of the wrong shape: ") + challenge;
    unsigned char request[kInfoRequestMaxSize + 8];
    const std::size_t length = BuildInfoRequest(challenge, request, sizeof request);
    const std::string expected = std::string("\xFF\xFF\xFF\xFFgetinfo ") + challenge;
    if (std::string(reinterpret_cast<const char*>(request), length) != expected)
        return "request of the wrong shape";
    if (BuildInfoRequest(challenge, request, length - 1) != 0)
        return "request written into too little room";
    // Its echo answers it; the echo of another challenge does not.
    const std::string head = "\xFF\xFF\xFF\xFFinfoResponse\n\\hostname\\h\\challenge\\";
    std::string other = challenge;
    other[other.size() - 1] = other.back() == 'a' ? 'b' : 'a';
    InfoReply info;
    for (const std::string& echoed : {std::string(challenge), other, other.substr(1)}) {
        const std::string reply = head + echoed;
        const bool bTaken = ParseInfoResponse(reinterpret_cast<const unsigned char*>(reply.data()),
                                              static_cast<int>(reply.size()), challenge, &info);
        if (bTaken != (echoed == challenge))
            return "an echo of " + echoed + " decided wrongly for " + challenge;
    }
    // The input as a challenge text: a request is built only for a valid one.
    char text[kChallengeSize + 8] = {};
    if (size)
        std::memcpy(text, data, size < sizeof text - 1 ? size : sizeof text - 1);
    if (BuildInfoRequest(text, request, sizeof request) != 0 && !IsChallengeText(text))
        return std::string("request built for the challenge ") + text;
    return {};
}

} // namespace fuzzcheck
