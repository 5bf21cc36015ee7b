// The server list's own context menu: Join and the other ways in, the wait
// for a slot, Refresh, Details, Copy address, Favourite, the list's views
// and Delete, each enabled as the chosen lines and a running command allow.
// Its entries act through the window's actions once the menu has closed.
#pragma once

class CLineTable;
struct CVarnContext;
class IWindowActions;
class QMenu;
class QWidget;

QMenu* MakeServerListMenu(const CVarnContext& ctx, QWidget* parent, const CLineTable& list,
                          IWindowActions& actions);
