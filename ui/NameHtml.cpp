/*
 * Turns a raw name into one HTML string by way of its colour spans, or into an empty one when no
 * span has a colour.
 */
#include "ui/NameHtml.h"

#include "servers/QuakeName.h"

QString ColouredNameHtml(std::string_view raw, bool bUtf8) {
    QString html;
    const std::vector<NameSpan> spans = ColouredName(raw, bUtf8);
    if (spans.empty() || (spans.size() == 1 && spans[0].rgb == kNoColour))
        return {};
    for (const NameSpan& span : spans) {
        const QString text = QString::fromStdString(span.text).toHtmlEscaped();
        // The colour is padded to six hex digits, so 0xff becomes #0000ff. The text goes in last,
        // so a %1 inside a name stays as it is.
        if (span.rgb == kNoColour)
            html += text;
        else
            html += QStringLiteral("<span style=\"color:#%1\">%2</span>")
                        .arg(span.rgb, 6, 16, QLatin1Char('0'))
                        .arg(text);
    }
    // Qt takes a tooltip for rich text by its first tag.
    return QStringLiteral("<qt>") + html + QStringLiteral("</qt>");
}
