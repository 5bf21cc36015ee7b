// The one reader of the "\key\value\key\value" texts in which servers of the
// text queries tell their information and rules (infoResponse,
// statusResponse, QuakeWorld's status). Anybody who can send a datagram
// writes that text, so the reader is strict and bounded; a text that breaks
// any rule is refused whole and leaves nothing behind:
//  - it starts with a backslash and is a run of pairs: every key is
//    non-empty and has a value (which may be empty, and runs to the next
//    backslash or the end);
//  - no NUL anywhere (a protocol in which a NUL ends the text cuts there
//    before it reads);
//  - each key at most once: of a key told twice, which one holds is
//    anybody's guess;
//  - at most kMaxTextSize bytes, keys of at most kMaxKeySize bytes, values
//    of at most kMaxValueSize.
// Only the first nMaxKept pairs are kept (a rule list's cap), but every pair
// after them is still read and checked, and Find sees them all: nothing a
// caller must check, such as the challenge, can hide behind the cap.
// ReadLenient reads a text that a server is known to have sent as its
// answer (QuakeWorld's server info), where refusing an odd field would make
// a live server look dead: of a key told twice the first holds, a key
// without a value has an empty one, an empty key is passed over, a key or a
// value too long is cut to its bound, the text is cut at its first NUL and
// at kMaxLenientSize. Only a text that does not start with a backslash is
// refused.
// Keys and values are views into the text read, valid while it lives.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

class CKeyValueReader {
public:
    static constexpr std::size_t kMaxTextSize = 8192;
    static constexpr std::size_t kMaxKeySize = 64;
    static constexpr std::size_t kMaxValueSize = 256;
    static constexpr std::size_t kDefaultKept = 100;
    static constexpr std::size_t kMaxLenientSize = 64 * 1024;

    explicit CKeyValueReader(std::size_t nMaxKept = kDefaultKept) : m_nMaxKept(nMaxKept) {}

    // Reads text by the rules above; false, with nothing kept, when it breaks one.
    bool Read(std::string_view text);
    // Reads text by the lenient rules above.
    bool ReadLenient(std::string_view text);

    // The first pairs, in the order sent, at most nMaxKept of them.
    std::span<const KeyValue> Kept() const;
    // How many pairs the text holds, kept or not.
    std::size_t Count() const { return m_pairs.size(); }
    // The value of key wherever it stands in the text, past the cap too.
    std::optional<std::string_view> Find(std::string_view key) const;

private:
    void Keep(std::vector<KeyValue> pairs, std::vector<KeyValue> sorted);

    std::size_t m_nMaxKept;
    std::vector<KeyValue> m_pairs;  // as sent
    std::vector<KeyValue> m_sorted; // by key, for Find and the repeat rule
};
