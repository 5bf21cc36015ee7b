// A name drawn in its colours as rich text, for the tooltips and the
// details pane; the plain form stays for everything that reads it.
#pragma once

#include <QString>
#include <string_view>

// The spans of servers/QuakeName.h as HTML: each colour a <span>, the text
// escaped. bUtf8 as for PlainName (a server's name). Empty for a name
// without colours, whose plain form says it all.
QString ColouredNameHtml(std::string_view raw, bool bUtf8 = false);
