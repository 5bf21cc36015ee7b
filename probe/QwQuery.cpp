/*
 * Gathers the parts of one reply, moving a quiet deadline on with each new part up to a limit the
 * first part fixes; the joined text is parsed only when Read or Apply asks.
 */
#include "probe/QwQuery.h"

#include <algorithm>
#include <cstring>

bool LooksLikeQwStatus(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kHeader[] = {0xFF, 0xFF, 0xFF, 0xFF, 'n'};
    return data && size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0;
}

void CQwGather::Reset() {
    *this = CQwGather();
}

bool CQwGather::Take(const std::uint8_t* data, std::size_t size, TimePoint received,
                     std::chrono::milliseconds wait) {
    const bool bFirst = !m_text.Any();
    if (!m_text.Take(data, size))
        return false;
    if (bFirst)
        m_limit = received + wait;
    // With a wait of 800 ms, a part at 0 gives 100, one at 60 gives 160, and one at 750 gives 800,
    // not 850.
    m_due = std::min(m_limit, received + std::min<std::chrono::milliseconds>(kQuiet, wait));
    return true;
}

bool CQwGather::Read(QwStatus& status) const {
    return m_text.Any() && ParseQwStatus(m_text.Text(), status);
}

bool CQwGather::Apply(CServerInfo& info) const {
    QwStatus status;
    if (!ParseQwStatus(m_text.Text(), status))
        return false;
    ApplyQwStatus(status, info);
    return true;
}
