// The program's icon, for the window, the About box and the tray.
#pragma once

#include <QIcon>

QIcon VarnIcon();
