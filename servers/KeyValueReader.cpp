/*
 * Cuts a backslash-separated text into key and value views in one pass, checking the limits on the
 * way, then sorts a copy of the pairs by key to find repeats. The members are filled only once the
 * whole text has passed, so a refused text leaves the reader empty. Kept answers from the pairs as
 * sent, Find from the sorted copy.
 */
#include "servers/KeyValueReader.h"

#include <algorithm>

namespace {
bool ByKey(const KeyValue& a, const KeyValue& b) {
    return a.key < b.key;
}
} // namespace

bool CKeyValueReader::Read(std::string_view text) {
    m_pairs.clear();
    m_sorted.clear();
    if (text.size() > kMaxTextSize || text.empty() || text.front() != '\\' ||
        text.find('\0') != std::string_view::npos)
        return false;
    std::vector<KeyValue> pairs;
    text.remove_prefix(1);
    for (;;) {
        const std::size_t keyEnd = text.find('\\');
        if (keyEnd == 0 || keyEnd == std::string_view::npos || keyEnd > kMaxKeySize)
            return false; // an empty key, a key without a value, or too long a key
        KeyValue pair{text.substr(0, keyEnd), {}};
        text.remove_prefix(keyEnd + 1);
        const std::size_t valueEnd = text.find('\\');
        // At the last pair valueEnd is npos and substr takes the rest: "\a\1\b\" gives a = "1" and
        // b = "".
        pair.value = text.substr(0, valueEnd);
        if (pair.value.size() > kMaxValueSize)
            return false;
        pairs.push_back(pair);
        if (valueEnd == std::string_view::npos)
            break;
        text.remove_prefix(valueEnd + 1);
    }
    std::vector<KeyValue> sorted = pairs;
    std::sort(sorted.begin(), sorted.end(), ByKey);
    const auto same = [](const KeyValue& a, const KeyValue& b) { return a.key == b.key; };
    // Sorting has made equal keys neighbours, so comparing neighbours finds every repeat.
    if (std::adjacent_find(sorted.begin(), sorted.end(), same) != sorted.end())
        return false;
    m_pairs = std::move(pairs);
    m_sorted = std::move(sorted);
    return true;
}

std::span<const KeyValue> CKeyValueReader::Kept() const {
    return std::span<const KeyValue>(m_pairs).first(std::min(m_pairs.size(), m_nMaxKept));
}

std::optional<std::string_view> CKeyValueReader::Find(std::string_view key) const {
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), KeyValue{key, {}}, ByKey);
    // lower_bound gives the first key not less than the wanted one, which may be a different key.
    if (it == m_sorted.end() || it->key != key)
        return std::nullopt;
    return it->value;
}
