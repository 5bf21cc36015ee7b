/*
 * Keeps the browser's lines in a vector sorted by the chosen column and direction, and gives tests
 * the index of each line as it moves. Adding, updating and replacing lines all place them by
 * Before(), which looks both servers up in the context's list at each comparison. Lines hold ids
 * instead of records, so an index is good only until the next change.
 */
#include "tests/common/FakeViews.h"

#include "servers/ServerList.h"

#include <algorithm>

bool CFakeViews::Before(const Line& a, const Line& b) const {
    return LineBefore(m_column, m_bDescending, m_ctx.servers.GetServer(a.id), a.text.c_str(),
                      m_ctx.servers.GetServer(b.id), b.text.c_str());
}

int CFakeViews::ShowLine(ServerId id, const char* line) {
    const Line added{line, id, false};
    // After every line that does not come after it, as the window adds.
    const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), added,
                                     [this](const Line& a, const Line& b) { return Before(a, b); });
    return static_cast<int>(m_lines.insert(at, added) - m_lines.begin());
}

void CFakeViews::RemoveLine(int index) {
    if (index >= 0 && index < LineCount())
        m_lines.erase(m_lines.begin() + index);
}

int CFakeViews::UpdateLine(int index, const char* line) {
    if (index < 0 || index >= LineCount())
        return -1;
    Line updated = m_lines[std::size_t(index)];
    updated.text = line;
    // Taken out before the search, so the line isn't compared with its own old text; the copy
    // carries the id and the selection over.
    m_lines.erase(m_lines.begin() + index);
    const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), updated,
                                     [this](const Line& a, const Line& b) { return Before(a, b); });
    return static_cast<int>(m_lines.insert(at, updated) - m_lines.begin());
}

void CFakeViews::ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) {
    m_lines.clear();
    for (auto& [text, id] : lines)
        m_lines.push_back({std::move(text), id, false});
    // Stable, so equal lines keep the order given, just as if ShowLine had added them one by one.
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [this](const Line& a, const Line& b) { return Before(a, b); });
}

ServerId CFakeViews::ServerOfLine(int index) const {
    return index >= 0 && index < LineCount() ? m_lines[std::size_t(index)].id : kNoServer;
}

CServerInfo* CFakeViews::RecordOfLine(int index) const {
    return m_ctx.servers.GetServer(ServerOfLine(index));
}

std::vector<int> CFakeViews::SelectedLines() const {
    std::vector<int> selected;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].bSelected)
            selected.push_back(static_cast<int>(i));
    return selected;
}

int CFakeViews::CaretLine() const {
    if (m_lines.empty())
        return -1;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_pCaret && m_ctx.servers.GetServer(m_lines[i].id) == m_pCaret)
            return static_cast<int>(i);
    return 0;
}

void CFakeViews::ShowProgress(int nTotal) {
    m_bProgressShown = true;
    m_nProgressTotal = nTotal;
    m_nProgress = 0;
}
