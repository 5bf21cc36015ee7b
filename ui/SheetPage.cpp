/*
 * Builds a page from numbered controls laid out in dialog units and moves values between them and
 * the page's members. A derived page adds its controls in order, then calls FitControls. The
 * number of a check box or edit becomes its object name, by which GetDlgItem finds it again.
 * OnSetActive and OnKillActive both go through UpdateData, which leaves the copying to the derived
 * page's DoDataExchange.
 */
#include "ui/SheetPage.h"

#include "platform/qt/DialogUnits.h"
#include "ui/FitCaptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {
QString ControlName(int id) {
    return QString::number(id);
}
} // namespace

CSheetPage::CSheetPage(const char* pszCaption, int cx, int cy)
    : m_caption(QString::fromLatin1(pszCaption)) {
    // Children inherit this font, the same one their positions are measured in.
    setFont(DialogFont());
    const QRect size = DialogUnitsToPixels(DialogFont(), 0, 0, cx, cy);
    setMinimumSize(size.width(), size.height());
}

void CSheetPage::Place(QWidget* pControl, int x, int y, int cx, int cy) {
    PlaceInDialogUnits(pControl, DialogFont(), x, y, cx, cy);
}

QCheckBox* CSheetPage::AddCheckBox(int id, const char* pszCaption, int x, int y, int cx, int cy) {
    auto* box = new QCheckBox(QString::fromLatin1(pszCaption), this);
    box->setObjectName(ControlName(id));
    Place(box, x, y, cx, cy);
    // Null only for the first control, which has nothing to follow.
    if (m_pLastInTabOrder)
        QWidget::setTabOrder(m_pLastInTabOrder, box);
    m_pLastInTabOrder = box;
    return box;
}

QLineEdit* CSheetPage::AddEdit(int id, int x, int y, int cx, int cy, int nMaxChars) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(id));
    // Zero keeps Qt's own length limit.
    if (nMaxChars > 0)
        edit->setMaxLength(nMaxChars);
    Place(edit, x, y, cx, cy);
    if (m_pLastInTabOrder)
        QWidget::setTabOrder(m_pLastInTabOrder, edit);
    m_pLastInTabOrder = edit;
    return edit;
}

// Labels get no number and no place in the tab order, so GetDlgItem cannot find them.
QLabel* CSheetPage::AddLabel(const char* pszCaption, int x, int y, int cx, int cy) {
    auto* label = new QLabel(QString::fromLatin1(pszCaption), this);
    label->setTextFormat(Qt::PlainText);
    Place(label, x, y, cx, cy);
    return label;
}

void CSheetPage::FitControls() {
    // Three units between a caption and its neighbour, seven to the right edge,
    // as the templates keep them.
    const QRect gap = DialogUnitsToPixels(DialogFont(), 0, 0, 3, 0);
    const QRect margin = DialogUnitsToPixels(DialogFont(), 0, 0, 7, 0);
    FitCaptions(this, gap.width(), margin.width());
}

QWidget* CSheetPage::GetDlgItem(int id) const {
    // Only the page's own children count, not widgets nested inside a control.
    return findChild<QWidget*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

QCheckBox* CSheetPage::CheckBox(int id) const {
    // Null both for an unknown number and for a control of another type.
    return qobject_cast<QCheckBox*>(GetDlgItem(id));
}

QLineEdit* CSheetPage::Edit(int id) const {
    return qobject_cast<QLineEdit*>(GetDlgItem(id));
}

bool CSheetPage::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(bSaveAndValidate);
    DoDataExchange(dx);
    // DoDataExchange reports a failed check through dx, not by a return value.
    return !dx.m_bFailed;
}

bool CSheetPage::OnSetActive() {
    return UpdateData(false);
}

bool CSheetPage::OnKillActive() {
    return UpdateData(true);
}
