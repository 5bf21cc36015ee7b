/*
 * Supplies the fallback for views without a joined order: the join times are dropped, and the
 * texts are moved, not copied, into ReplaceLines.
 */
#include "app/Views.h"

void IListView::ShowJoinedLines(std::vector<JoinedLine> lines) {
    std::vector<std::pair<std::string, ServerId>> plain;
    plain.reserve(lines.size());
    for (JoinedLine& line : lines)
        plain.emplace_back(std::move(line.text), line.id);
    ReplaceLines(std::move(plain));
}
