#include "ui/AddressDlg.h"

#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

CAddressDlg::CAddressDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Enter IP Address"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont font = DialogFont();
    setFont(font);
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        PlaceInDialogUnits(w, font, x, y, cx, cy);
    };

    // Template order, which is also the tab order: OK comes first, so the
    // dialog opens with the focus on it and Enter confirms at once.
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("ok"));
    m_pOk->setDefault(true);
    place(m_pOk, 7, 28, 36, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    place(cancel, 52, 28, 36, 14);

    const QRegularExpression digits(QStringLiteral("[0-9]{0,3}"));
    const int ids[4] = {1022, 1023, 1024, 1025};
    const int xs[4] = {7, 27, 47, 67};
    QWidget* previous = cancel;
    QWidget::setTabOrder(m_pOk, cancel);
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::number(ids[i]));
        field->setMaxLength(kFieldLimit);
        field->setValidator(new QRegularExpressionValidator(digits, field));
        // Three digits must show whole; the frame's own margins eat room.
        field->setTextMargins(0, 0, 0, 0);
        place(field, xs[i], 7, 21, 14);
        QWidget::setTabOrder(previous, field);
        previous = field;
        m_pFields[i] = field;
    }

    const QRect client = DialogUnitsToPixels(font, 0, 0, 95, 49);
    setFixedSize(client.size());

    connect(m_pOk, &QPushButton::clicked, this, &CAddressDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAddressDlg::reject);
}

int CAddressDlg::DoModal() {
    UpdateData(false);
    m_pOk->setFocus(Qt::OtherFocusReason);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAddressDlg::DoDataExchange(CDataExchange& dx) {
    std::string* members[4] = {&m_strAddress1, &m_strAddress2, &m_strAddress3, &m_strAddress4};
    for (int i = 0; i < 4; ++i) {
        DDX_Text(dx, m_pFields[i], *members[i]);
        DDV_MaxChars(dx, *members[i], kFieldLimit);
    }
}

bool CAddressDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.m_bFailed;
}

void CAddressDlg::accept() {
    if (!UpdateData(true))
        return;
    QDialog::accept();
}

void CAddressDlg::GetAddress(char* pszBuffer, std::size_t nSize) const {
    // The dialog checks no numbers: empty parts and values above 255 pass on.
    const std::string joined =
        m_strAddress1 + "." + m_strAddress2 + "." + m_strAddress3 + "." + m_strAddress4;
    CopyText(pszBuffer, nSize, joined.c_str());
}
