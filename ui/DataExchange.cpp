/*
 * Carries values between page members and controls in one pass, whose direction is
 * m_bSaveAndValidate: false fills the controls, true reads and checks them. Each DDX call records
 * its control in m_pLastControl, so a DDV check must come directly after the DDX call for its
 * field, or Fail would focus the wrong control. After the first failure the DDX and DDV functions
 * return at once through Skip().
 */
#include "ui/DataExchange.h"

#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cctype>
#include <climits>

void CDataExchange::Fail(const char* pszMessage) {
    m_bFailed = true;
    // Declared outside the if because pszMessage may point into it until the box has been shown.
    char named[160];
    if (m_pszFieldName) {
        FormatText(named, sizeof named, "%s: %s", m_pszFieldName, pszMessage);
        pszMessage = named;
    }
    ProgramBox(pszMessage, BoxButtons::Ok, BoxIcon::Warning);
    if (m_pLastControl) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl))
            edit->selectAll();
    }
}

// value is written on success alone, so a caller's old number survives bad text. Blanks may
// surround the number but not part the sign from the digits: " -7 " is read, "- 7" and "12a" are
// refused.
bool ParseInteger(const std::string& text, int& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto blank = [&](std::size_t at) {
        return std::isspace(static_cast<unsigned char>(text[at])) != 0;
    };
    while (i < n && blank(i))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    long long magnitude = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping beyond INT_MAX + 1 keeps magnitude from overflowing and still admits INT_MIN:
        // 2147483648 passes here, then the check on result accepts it with a minus sign and
        // refuses it without.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
        ++i;
    }
    if (i == firstDigit)
        return false;
    while (i < n && blank(i))
        ++i;
    if (i != n)
        return false;
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX || result < INT_MIN)
        return false;
    value = static_cast<int>(result);
    return true;
}

void DDX_Check(CDataExchange& dx, QCheckBox* pControl, int& value) {
    if (dx.Skip())
        return;
    dx.m_pLastControl = pControl;
    if (dx.m_bSaveAndValidate)
        value = pControl->isChecked() ? 1 : 0;
    else
        pControl->setChecked(value != 0);
}

void DDX_Text(CDataExchange& dx, QLineEdit* pControl, int& value) {
    if (dx.Skip())
        return;
    dx.m_pLastControl = pControl;
    if (!dx.m_bSaveAndValidate) {
        pControl->setText(QString::number(value));
        return;
    }
    int parsed = 0;
    if (!ParseInteger(pControl->text().toLatin1().toStdString(), parsed)) {
        dx.Fail("Please enter an integer.");
        return;
    }
    value = parsed;
}

void DDX_Text(CDataExchange& dx, QLineEdit* pControl, std::string& value) {
    if (dx.Skip())
        return;
    dx.m_pLastControl = pControl;
    if (dx.m_bSaveAndValidate) {
        value = pControl->text().toLatin1().toStdString();
    } else {
        pControl->setText(QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
        pControl->setCursorPosition(0);
    }
}

// Runs after DDX_Text has stored the number, so a failed pass can leave an out-of-range value in
// the member.
void DDV_MinMaxInt(CDataExchange& dx, int value, int nMin, int nMax) {
    if (dx.Skip() || !dx.m_bSaveAndValidate)
        return;
    if (value < nMin || value > nMax) {
        char message[96];
        FormatText(message, sizeof message, "Please enter an integer between %d and %d.", nMin,
                   nMax);
        dx.Fail(message);
    }
}

void DDV_MinMaxInt(CDataExchange& dx, int value, const SettingRange& range) {
    DDV_MinMaxInt(dx, value, range.nMin, range.nMax);
}

void DDV_MaxChars(CDataExchange& dx, const std::string& value, int nChars) {
    if (dx.Skip())
        return;
    if (!dx.m_bSaveAndValidate) {
        // setMaxLength also cuts text already in the edit, such as a longer value that DDX_Text
        // has just put there.
        if (auto* edit = qobject_cast<QLineEdit*>(dx.m_pLastControl))
            edit->setMaxLength(nChars);
        return;
    }
    if (value.size() > static_cast<std::size_t>(nChars)) {
        char message[96];
        FormatText(message, sizeof message, "Please enter no more than %d characters.", nChars);
        dx.Fail(message);
    }
}
