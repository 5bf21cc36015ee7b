// The marks a server's row carries in the list: a star for a favourite, a
// figure for a friend playing there, both side by side when both hold.
#pragma once

#include <QIcon>

class CServerInfo;

enum class RowMark { None, Favourite, Friend, Both };

// The marks the record earns now; a server that did not answer has no
// friend on it to show.
RowMark RowMarkOf(const CServerInfo& info);
// The icon of the mark; a null icon for None.
QIcon RowMarkIcon(RowMark mark);
