/*
 * Widens captions that need more room and pushes the controls to their right aside, working on
 * plain geometry. Captions are handled one at a time, and a shift made for one changes the
 * positions read for the next. The area's minimum width comes last, from the final positions.
 */
#include "ui/FitCaptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

namespace {
// Borders that touch or overlap by a pixel or two, as the templates' edits
// do, do not make two controls one row.
constexpr int kBorderSlack = 2;

bool SameRow(const QWidget* a, const QWidget* b) {
    // The height both share: 10 to 30 against a top of 28 gives 2, not one row; a top of 27 gives
    // 3, one row.
    const int top = qMax(a->y(), b->y());
    const int bottom = qMin(a->y() + a->height(), b->y() + b->height());
    return bottom - top > kBorderSlack;
}
} // namespace

void FitCaptions(QWidget* pArea, int nGap, int nMargin) {
    const QList<QWidget*> controls = pArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* c : controls) {
        if (!qobject_cast<QCheckBox*>(c) && !qobject_cast<QLabel*>(c))
            continue;
        const int needed = c->sizeHint().width();
        if (needed <= c->width())
            continue;
        c->resize(needed, c->height());
        const int right = c->x() + needed;
        for (QWidget* other : controls) {
            if (other == c || other->x() <= c->x() || !SameRow(c, other))
                continue;
            if (other->x() >= right + nGap)
                continue;
            const int column = other->x();
            // With a right edge of 90, a gap of 4 and a neighbour at 70, controls from 70 on move
            // by 24, in other rows too.
            const int shift = right + nGap - column;
            for (QWidget* moved : controls) {
                if (moved != c && moved->x() >= column)
                    moved->move(moved->x() + shift, moved->y());
            }
        }
    }
    int widest = pArea->minimumWidth();
    for (QWidget* c : controls)
        widest = qMax(widest, c->x() + c->width() + nMargin);
    pArea->setMinimumWidth(widest);
}
