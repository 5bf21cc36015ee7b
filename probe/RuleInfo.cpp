/*
 * Walks a server's rules one exchange at a time: the name from one parsed reply goes into the next
 * request, until a reply marks the end of the list.
 */
#include "probe/RuleInfo.h"

#include "platform/os/BoundedText.h"
#include "probe/ControlPacket.h"

#include <cstring>

namespace {
constexpr int kNameOffset = control::kHeaderSize + 1;
} // namespace

std::size_t BuildRuleInfoRequest(const char* previous, unsigned char* out, std::size_t size) {
    if (!out)
        return 0;
    const char* name = previous ? previous : "";
    // The count stops at 31 bytes, so the largest total is 5 + 31 + 1 = 37, which is
    // kRuleInfoRequestMaxSize.
    const std::size_t length = strnlen(name, sizeof(RuleDetails::szName) - 1);
    const std::size_t total = kNameOffset + length + 1;
    if (size < total)
        return 0;
    control::WriteHeader(out, total);
    out[4] = control::kRuleInfoRequest;
    std::memcpy(out + kNameOffset, name, length);
    out[kNameOffset + length] = 0;
    return total;
}

RuleReply ParseRuleInfoReply(const unsigned char* data, int n, RuleDetails* rule) {
    if (!rule || !control::HasCode(data, n, control::kRuleInfoReply))
        return RuleReply::Refused;
    // The length is tested first, since a reply ending after its code has no byte at kNameOffset
    // to read.
    if (n == kNameOffset || data[kNameOffset] == 0)
        return RuleReply::End;
    const int value = control::SkipText(data, n, kNameOffset);
    if (value < 0 || control::SkipText(data, n, value) < 0)
        return RuleReply::Refused;
    RuleDetails parsed;
    CopyText(parsed.szName, reinterpret_cast<const char*>(data + kNameOffset));
    CopyText(parsed.szValue, reinterpret_cast<const char*>(data + value));
    *rule = parsed;
    return RuleReply::Rule;
}
