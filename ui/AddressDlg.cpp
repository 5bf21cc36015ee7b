#include "ui/AddressDlg.h"

#include "platform/os/BoundedText.h"
#include "platform/qt/DialogUnits.h"
#include "servers/ServerAddress.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>
#include <string>

namespace {
QString DigitsOnly(const QString& text, int nLimit) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < nLimit)
            digits += c;
    return digits;
}

// A decimal number from nMin to nMax without a leading zero.
bool IsNumber(const std::string& text, int nMin, int nMax) {
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0'))
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= nMin && value <= nMax;
}

// Text of the first field that can only be IPv6: a bracket, or two colons.
bool LooksLikeIpv6(const QString& text) {
    return text.contains(QLatin1Char('[')) || text.count(QLatin1Char(':')) >= 2;
}

// The IPv6 server in the first field, its port from the brackets or else
// from the port field; false when it is no valid address.
bool TypedIpv6(const std::string& first, const std::string& port, ServerAddress& out) {
    std::string text = first;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.erase(text.begin());
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    if (text.empty())
        return false;
    if (text.front() != '[')
        text = "[" + text + "]";
    ServerAddress parsed;
    if (!ParseServerText(text.c_str(), text.size(), parsed))
        return false;
    const bool bOwnPort = text.back() != ']';
    if (!bOwnPort && !port.empty() && !IsNumber(port, 1, 65535))
        return false;
    if (!bOwnPort && !port.empty())
        parsed.port = static_cast<std::uint16_t>(std::stoi(port));
    out = parsed;
    return true;
}
} // namespace

CAddressDlg::CAddressDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Enter IP Address"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont font = DialogFont();
    setFont(font);
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        PlaceInDialogUnits(w, font, x, y, cx, cy);
    };

    // The fields come first in the tab order, so typing starts at once.
    const int xs[kFieldCount] = {7, 34, 61, 88, 118};
    QWidget* previous = nullptr;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(i < 4 ? QString::number(1022 + i) : QStringLiteral("port"));
        field->setTextMargins(0, 0, 0, 0);
        if (i == 4) {
            field->setMaxLength(kPortLimit);
            field->setPlaceholderText(QStringLiteral("26000"));
        }
        // No length limit on the numbers: a pasted address must arrive whole
        // to be spread over the fields; the edit handler keeps three digits.
        place(field, xs[i], 7, i < 4 ? 24 : 27, 14);
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
        m_pFields[i] = field;
        connect(field, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { OnFieldEdited(i, text); });
        connect(field, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    }

    // Or the server's host name, or an IPv6 address, as one text.
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("hostName"));
    m_pName->setPlaceholderText(QStringLiteral("or host name[:port], [IPv6]:port"));
    m_pName->setMaxLength(kNameLimit);
    place(m_pName, 7, 25, 138, 14);
    QWidget::setTabOrder(previous, m_pName);
    previous = m_pName;
    connect(m_pName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("ok"));
    m_pOk->setDefault(true);
    place(m_pOk, 62, 45, 36, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    place(cancel, 109, 45, 36, 14);
    QWidget::setTabOrder(previous, m_pOk);
    QWidget::setTabOrder(m_pOk, cancel);

    // Wide enough for the caption beside the title bar's own buttons.
    QRect client = DialogUnitsToPixels(font, 0, 0, 152, 66);
    const int titleRoom = QFontMetrics(font).horizontalAdvance(windowTitle()) * 3 / 2 + 96;
    client.setWidth(std::max(client.width(), titleRoom));
    setFixedSize(client.size());

    connect(m_pOk, &QPushButton::clicked, this, &CAddressDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAddressDlg::reject);
    UpdateOk();
}

Answer CAddressDlg::DoModal() {
    UpdateData(false);
    UpdateOk();
    m_pFields[0]->setFocus(Qt::OtherFocusReason);
    return exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel;
}

void CAddressDlg::OnFieldEdited(int index, const QString& text) {
    // An IPv6 address stays whole in the first field.
    if (index == 0 && LooksLikeIpv6(text)) {
        for (int i = 1; i < 4; ++i) {
            const QSignalBlocker blocker(m_pFields[i]);
            m_pFields[i]->clear();
        }
        UpdateOk();
        return;
    }
    const int nLimit = index < 4 ? kFieldLimit : kPortLimit;
    const qsizetype nBreak = text.indexOf(QRegularExpression(QStringLiteral("[.:]")));
    if (nBreak < 0) {
        const QString digits = DigitsOnly(text, nLimit);
        if (digits != text) {
            const QSignalBlocker blocker(m_pFields[index]);
            m_pFields[index]->setText(digits);
            UpdateOk();
        }
        return;
    }
    // From this field on: numbers between dots, a port after a colon. A part
    // left empty (a dot just typed) keeps what its field holds.
    int field = index;
    QString part;
    auto put = [&] {
        if (field == index || !part.isEmpty()) {
            const QSignalBlocker blocker(m_pFields[field]);
            m_pFields[field]->setText(DigitsOnly(part, field < 4 ? kFieldLimit : kPortLimit));
        }
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('.') && field < 3) {
            put();
            part.clear();
            ++field;
        } else if (c == QLatin1Char(':') && field < 4) {
            put();
            part.clear();
            field = 4;
        } else if (c != QLatin1Char('.') && c != QLatin1Char(':')) {
            part += c;
        }
    }
    put();
    if (field != index) {
        QLineEdit* next = m_pFields[field];
        next->setFocus(Qt::OtherFocusReason);
        // A dot typed: what the next field holds is replaced by what comes.
        if (part.isEmpty())
            next->selectAll();
        else
            next->end(false);
    }
    UpdateOk();
}

bool CAddressDlg::IsComplete() const {
    // A name is checked when it is added, which tells what is wrong with it.
    if (m_pName && !m_pName->text().trimmed().isEmpty())
        return true;
    const QString first = m_pFields[0]->text();
    if (LooksLikeIpv6(first)) {
        ServerAddress address;
        return TypedIpv6(first.toStdString(), m_pFields[4]->text().toStdString(), address);
    }
    for (int i = 0; i < 4; ++i)
        if (!IsNumber(m_pFields[i]->text().toStdString(), 0, 255))
            return false;
    const std::string port = m_pFields[4]->text().toStdString();
    return port.empty() || IsNumber(port, 1, 65535);
}

void CAddressDlg::UpdateOk() {
    if (m_pOk && m_pFields[4])
        m_pOk->setEnabled(IsComplete());
}

void CAddressDlg::DoDataExchange(CDataExchange& dx) {
    std::string* members[kFieldCount] = {&m_strAddress1, &m_strAddress2, &m_strAddress3,
                                         &m_strAddress4, &m_strPort};
    for (int i = 0; i < kFieldCount; ++i)
        DDX_Text(dx, m_pFields[i], *members[i]);
}

bool CAddressDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.m_bFailed;
}

void CAddressDlg::accept() {
    // Enter reaches the default button even while it is disabled.
    if (!IsComplete() || !UpdateData(true))
        return;
    m_strName = m_pName->text().trimmed().toStdString();
    QDialog::accept();
}

void CAddressDlg::GetAddress(char* pszBuffer, std::size_t nSize) const {
    ServerAddress address;
    if (LooksLikeIpv6(QString::fromStdString(m_strAddress1)) &&
        TypedIpv6(m_strAddress1, m_strPort, address)) {
        const std::string host = HostText(address);
        CopyText(pszBuffer, nSize, (address.IsIpv4() ? host : "[" + host + "]").c_str());
        return;
    }
    const std::string joined =
        m_strAddress1 + "." + m_strAddress2 + "." + m_strAddress3 + "." + m_strAddress4;
    CopyText(pszBuffer, nSize, joined.c_str());
}

std::string CAddressDlg::ServerText() const {
    if (!m_strName.empty())
        return m_strName;
    char address[kServerTextSize];
    GetAddress(address, sizeof address);
    const int port = GetPort();
    return port == kDefaultQuakePort ? std::string(address)
                                     : std::string(address) + ":" + std::to_string(port);
}

int CAddressDlg::GetPort() const {
    ServerAddress address;
    if (LooksLikeIpv6(QString::fromStdString(m_strAddress1)) &&
        TypedIpv6(m_strAddress1, m_strPort, address))
        return address.port;
    return m_strPort.empty() ? 26000 : std::stoi(m_strPort);
}
