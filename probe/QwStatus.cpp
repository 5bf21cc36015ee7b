#include "probe/QwStatus.h"

#include <charconv>
#include <utility>

namespace {
constexpr std::uint8_t kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 'n'};
constexpr std::size_t kMaxField = 64;

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
    }
    bool Number(int& out) {
        SkipBlanks();
        const char* begin = m_text.data() + m_at;
        const char* end = m_text.data() + m_text.size();
        const auto [ptr, ec] = std::from_chars(begin, end, out);
        if (ec != std::errc() || ptr == begin)
            return false;
        m_at += static_cast<std::size_t>(ptr - begin);
        // A number runs to a blank or the end: "12x" is no number.
        return AtEnd() || m_text[m_at] == ' ' || m_text[m_at] == '\t';
    }
    bool Quoted(std::string& out) {
        SkipBlanks();
        if (AtEnd() || m_text[m_at] != '"')
            return false;
        const std::size_t close = m_text.find('"', m_at + 1);
        if (close == std::string_view::npos || close - m_at - 1 > kMaxField)
            return false;
        out.assign(m_text.substr(m_at + 1, close - m_at - 1));
        m_at = close + 1;
        return true;
    }
    bool AtEnd() const { return m_at >= m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};
} // namespace

bool CQwStatusText::Take(const std::uint8_t* data, std::size_t size) {
    if (m_bFull || !data || size < sizeof kHeader)
        return false;
    for (std::size_t i = 0; i < sizeof kHeader; ++i)
        if (data[i] != kHeader[i])
            return false;
    std::size_t length = size - sizeof kHeader;
    const auto* text = reinterpret_cast<const char*>(data + sizeof kHeader);
    // The datagram's text ends at its NUL; whatever follows is no text.
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\0') {
            length = i;
            break;
        }
    }
    if (m_nDatagrams >= kMaxDatagrams || m_text.size() + length > kMaxBytes) {
        m_bFull = true;
        return false;
    }
    ++m_nDatagrams;
    m_text.append(text, length);
    return true;
}

bool ParseQwClientLine(std::string_view line, QwClientLine& out) {
    QwClientLine client;
    LineCursor cursor(line);
    if (!cursor.Number(client.userId) || !cursor.Number(client.frags) ||
        !cursor.Number(client.minutes) || !cursor.Number(client.ping) ||
        !cursor.Quoted(client.name) || !cursor.Quoted(client.skin) || !cursor.Number(client.top) ||
        !cursor.Number(client.bottom))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd() && !cursor.Quoted(client.team))
        return false;
    cursor.SkipBlanks();
    if (!cursor.AtEnd())
        return false;
    constexpr std::string_view kSpectatorMark = "\\s\\";
    if (client.name.compare(0, kSpectatorMark.size(), kSpectatorMark) == 0) {
        client.name.erase(0, kSpectatorMark.size());
        client.bSpectator = true;
    }
    client.bSpectator = client.bSpectator || client.frags == -9999 || client.ping < 0;
    client.bBot = client.name.compare(0, 4, "BOT:") == 0;
    out = std::move(client);
    return true;
}
