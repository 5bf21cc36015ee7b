/*
 * Builds the request for one player number and reads the reply in two passes: first the offsets of
 * the variable-length texts are found and checked, then the fields are read from them. The outputs
 * are written last, so a refused reply changes neither.
 */
#include "probe/PlayerInfo.h"

#include "platform/os/BoundedText.h"
#include "probe/ControlPacket.h"

#include <cstring>

namespace {
constexpr int kNumberOffset = control::kHeaderSize + 1;
constexpr int kNameOffset = kNumberOffset + 1;
constexpr int kWordsSize = 12;
constexpr char kBotAddress[] = "botclient";
} // namespace

std::size_t BuildPlayerInfoRequest(int nPlayer, unsigned char* out, std::size_t size) {
    if (!out || size < kPlayerInfoRequestSize || nPlayer < 0 || nPlayer > 255)
        return 0;
    control::WriteHeader(out, kPlayerInfoRequestSize);
    out[4] = control::kPlayerInfoRequest;
    out[5] = static_cast<unsigned char>(nPlayer);
    return kPlayerInfoRequestSize;
}

bool ParsePlayerInfoReply(const unsigned char* data, int n, int* pPlayerNumber,
                          PlayerDetails* player) {
    if (!pPlayerNumber || !player || !control::HasCode(data, n, control::kPlayerInfoReply))
        return false;
    // The name's length varies, so the three 4-byte words after it have no fixed offset; they
    // start just past its NUL.
    const int words = control::SkipText(data, n, kNameOffset);
    if (words < 0 || n - words < kWordsSize)
        return false;
    const int address = words + kWordsSize;
    // This check also proves the NUL that strcmp relies on further down.
    if (control::SkipText(data, n, address) < 0)
        return false; // the address text is cut off
    PlayerDetails parsed;
    CopyText(parsed.szName, reinterpret_cast<const char*>(data + kNameOffset));
    // Masked to the low byte first, so both colours stay within 0..15: 0x4D gives shirt 4 and
    // pants 13.
    const unsigned colours = static_cast<unsigned>(control::ReadLong(data, words)) & 0xff;
    parsed.nShirt = static_cast<int>(colours >> 4);
    parsed.nPants = static_cast<int>(colours & 0x0f);
    parsed.nFrags = control::ReadLong(data, words + 4);
    parsed.nConnectSeconds = control::ReadLong(data, words + 8);
    // DarkPlaces writes this in place of the address of a bot client.
    parsed.bBot = std::strcmp(reinterpret_cast<const char*>(data + address), kBotAddress) == 0;
    *pPlayerNumber = data[kNumberOffset];
    *player = parsed;
    return true;
}
