/*
 * Drives an attached QProgressBar; without one the setters do nothing and the position reads 0.
 */
#include "platform/qt/ProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

namespace {
QProgressBar* Bar(QWidget* widget) {
    return qobject_cast<QProgressBar*>(widget);
}
} // namespace

void CProgressCtrl::SetRange(int nLower, int nUpper) {
    if (QProgressBar* bar = Bar(m_pWidget))
        bar->setRange(nLower, nUpper);
}

void CProgressCtrl::SetPos(int nPos) {
    if (QProgressBar* bar = Bar(m_pWidget))
        bar->setValue(nPos);
}

void CProgressCtrl::StepIt() {
    QProgressBar* bar = Bar(m_pWidget);
    if (!bar)
        return;
    // QProgressBar ignores a value beyond its range, so without the cap a step of 10 from 95 of
    // 100 would not move the bar.
    bar->setValue(std::min(bar->value() + m_nStep, bar->maximum()));
}

int CProgressCtrl::GetPos() const {
    QProgressBar* bar = Bar(m_pWidget);
    return bar ? bar->value() : 0;
}
