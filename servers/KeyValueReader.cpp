/*
 * Splits a text of backslash-separated keys and values into pairs, kept twice: in the order told,
 * for Kept, and sorted by key, for the binary search in Find. Read refuses the whole text at the
 * first breach, while ReadLenient cuts, skips and goes on. Both empty the reader first and store
 * through Keep only at the end, so a failed read leaves it empty. The keys are views into the
 * caller's text, which must outlive their use.
 */
#include "servers/KeyValueReader.h"

#include <algorithm>

namespace {
bool ByKey(const KeyValue& a, const KeyValue& b) {
    return a.key < b.key;
}
bool SameKey(const KeyValue& a, const KeyValue& b) {
    return a.key == b.key;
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
        pair.value = text.substr(0, valueEnd);
        if (pair.value.size() > kMaxValueSize)
            return false;
        pairs.push_back(pair);
        if (valueEnd == std::string_view::npos)
            break;
        text.remove_prefix(valueEnd + 1);
    }
    std::vector<KeyValue> sorted = pairs;
    // Sorting brings equal keys side by side, so comparing neighbours finds a key told twice.
    std::sort(sorted.begin(), sorted.end(), ByKey);
    if (std::adjacent_find(sorted.begin(), sorted.end(), SameKey) != sorted.end())
        return false;
    Keep(std::move(pairs), std::move(sorted));
    return true;
}

bool CKeyValueReader::ReadLenient(std::string_view text) {
    m_pairs.clear();
    m_sorted.clear();
    // A missing NUL gives npos, the largest value, which cannot win the minimum.
    text = text.substr(0, std::min({text.find('\0'), text.size(), kMaxLenientSize}));
    if (text.empty() || text.front() != '\\')
        return false;
    std::vector<KeyValue> pairs;
    text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t keyEnd = text.find('\\');
        // Only the stored key is cut; the whole of it is skipped below, so keys and values stay in
        // step.
        KeyValue pair{text.substr(0, std::min(keyEnd, kMaxKeySize)), {}};
        text.remove_prefix(keyEnd == std::string_view::npos ? text.size() : keyEnd + 1);
        const std::size_t valueEnd = text.find('\\');
        pair.value = text.substr(0, std::min(valueEnd, kMaxValueSize));
        text.remove_prefix(valueEnd == std::string_view::npos ? text.size() : valueEnd + 1);
        if (!pair.key.empty())
            pairs.push_back(pair);
    }
    // Of a key told twice the first holds: a stable sort keeps it in front.
    std::vector<KeyValue> sorted = pairs;
    std::stable_sort(sorted.begin(), sorted.end(), ByKey);
    sorted.erase(std::unique(sorted.begin(), sorted.end(), SameKey), sorted.end());
    if (sorted.size() != pairs.size()) {
        std::vector<KeyValue> firsts;
        for (const KeyValue& pair : pairs) {
            // Every key is in sorted, so the search lands on it. Keys are views, and the same
            // address means this very pair, not a later one of the same name.
            const auto it = std::lower_bound(sorted.begin(), sorted.end(), pair, ByKey);
            if (it->key.data() == pair.key.data())
                firsts.push_back(pair);
        }
        pairs = std::move(firsts);
    }
    Keep(std::move(pairs), std::move(sorted));
    return true;
}

void CKeyValueReader::Keep(std::vector<KeyValue> pairs, std::vector<KeyValue> sorted) {
    m_pairs = std::move(pairs);
    m_sorted = std::move(sorted);
}

std::span<const KeyValue> CKeyValueReader::Kept() const {
    // The limit bounds only this view; Find still searches all the pairs.
    return std::span<const KeyValue>(m_pairs).first(std::min(m_pairs.size(), m_nMaxKept));
}

std::optional<std::string_view> CKeyValueReader::Find(std::string_view key) const {
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), KeyValue{key, {}}, ByKey);
    if (it == m_sorted.end() || it->key != key)
        return std::nullopt;
    return it->value;
}
