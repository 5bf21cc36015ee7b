// What the key/value reader must hold for any text: a text it takes is
// exactly its pairs written out again, every key once and within the
// bounds, the kept pairs the first ones up to the cap, and each pair found
// by its key wherever it stands; a text it refuses leaves nothing. Read
// leniently, any text that starts with a backslash is taken, and what it
// keeps still holds the bounds: keys non-empty and told once, no NUL and no
// backslash in a key or value, each found by its key.
#pragma once

#include "servers/KeyValueReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline std::string CheckLenientKeyValue(std::string_view text) {
    CKeyValueReader reader(8);
    const bool bTaken = reader.ReadLenient(text);
    if (!bTaken)
        return reader.Count() == 0 && (text.empty() || text.front() != '\\')
                   ? std::string()
                   : "a lenient read refused a text that starts with a backslash";
    if (reader.Kept().size() != std::min<std::size_t>(reader.Count(), 8))
        return "lenient: kept pairs not the first up to the cap";
    for (std::size_t i = 0; i < reader.Kept().size(); ++i) {
        const KeyValue& pair = reader.Kept()[i];
        if (pair.key.empty() || pair.key.size() > CKeyValueReader::kMaxKeySize ||
            pair.value.size() > CKeyValueReader::kMaxValueSize)
            return "lenient: a key or value past its bound";
        if (pair.key.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos ||
            pair.value.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return "lenient: a backslash or NUL in a key or value";
        if (reader.Find(pair.key) != pair.value)
            return "lenient: a kept pair not found by its key";
        for (std::size_t j = 0; j < i; ++j)
            if (reader.Kept()[j].key == pair.key)
                return "lenient: a key kept twice";
    }
    return {};
}

inline std::string CheckKeyValue(const std::uint8_t* data, std::size_t size) {
    if (size > 2 * CKeyValueReader::kMaxTextSize)
        return {};
    // A copy of exactly the text's size, so any read behind it is seen.
    std::unique_ptr<char[]> exact(new char[size ? size : 1]);
    if (size)
        std::memcpy(exact.get(), data, size);
    const std::string_view text(exact.get(), size);
    if (std::string lenient = CheckLenientKeyValue(text); !lenient.empty())
        return lenient;
    // A small cap, so that inputs reach past it.
    CKeyValueReader reader(8);
    const bool bTaken = reader.Read(text);
    if (!bTaken)
        return reader.Count() == 0 && reader.Kept().empty() ? std::string()
                                                            : "a refused text left pairs";
    if (size > CKeyValueReader::kMaxTextSize)
        return "a text past the bound taken";
    if (reader.Kept().size() != std::min<std::size_t>(reader.Count(), 8))
        return "kept pairs not the first up to the cap";
    // Walk the text again: its pairs are exactly the reader's, each found
    // by its key, kept or not.
    std::string_view rest = text;
    for (std::size_t i = 0; i < reader.Count(); ++i) {
        if (rest.empty() || rest.front() != '\\')
            return "pairs do not cover the text";
        rest.remove_prefix(1);
        const std::size_t keyEnd = rest.find('\\');
        if (keyEnd == 0 || keyEnd == std::string_view::npos)
            return "a pair without a key or value taken";
        const std::string_view key = rest.substr(0, keyEnd);
        rest.remove_prefix(keyEnd + 1);
        const std::string_view value = rest.substr(0, rest.find('\\'));
        rest.remove_prefix(value.size());
        if (key.size() > CKeyValueReader::kMaxKeySize ||
            value.size() > CKeyValueReader::kMaxValueSize)
            return "a key or value past its bound taken";
        if (key.find('\0') != std::string_view::npos || value.find('\0') != std::string_view::npos)
            return "a NUL taken";
        if (reader.Find(key) != value)
            return "a pair not found by its key (told twice?)";
        if (i < reader.Kept().size() &&
            (reader.Kept()[i].key != key || reader.Kept()[i].value != value))
            return "kept pairs out of order";
    }
    if (!rest.empty())
        return "the text holds more than its pairs";
    return {};
}

} // namespace fuzzcheck
