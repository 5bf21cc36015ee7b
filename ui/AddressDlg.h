// Asks for one server address: four numbers and an optional port, or an
// IPv6 address in the first field: typed beginning with its bracket
// ("[2001:db8::1]", "[2001:db8::1]:26001"), or pasted with or without one;
// or one text with a host name or an IPv6 address.
#pragma once

#include "platform/os/BoxChoices.h"
#include "ui/DataExchange.h"

#include <QDialog>

#include <cstddef>
#include <string>

class QLineEdit;
class QPushButton;

class CAddressDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAddressDlg(QWidget* parent = nullptr);

    // Ok or Cancel.
    Answer DoModal();

    // The four numbers joined with dots, or the IPv6 address in brackets,
    // cut to the buffer.
    void GetAddress(char* pszBuffer, std::size_t nSize) const;
    // The port typed, or 26000 when the field was left empty.
    int GetPort() const;
    // What Add takes: the name text when one was typed, else the numbers or
    // the bracketed IPv6 address with ":port" for a port other than 26000.
    std::string ServerText() const;
    QLineEdit* NameField() const { return m_pName; }

    // The four number fields from left to right (0 to 3) and the port (4).
    QLineEdit* Field(int index) const { return m_pFields[index]; }
    QPushButton* OkButton() const { return m_pOk; }

    // True when a name was typed, or when the four fields hold numbers from
    // 0 to 255, written without leading zeros, or the first holds a valid
    // IPv6 address, and the port field is empty or holds 1 to 65535.
    bool IsComplete() const;

    // The four numbers from left to right and the port, as typed.
    std::string m_strAddress1;
    std::string m_strAddress2;
    std::string m_strAddress3;
    std::string m_strAddress4;
    std::string m_strPort;
    std::string m_strName;

    static constexpr int kFieldLimit = 3;
    static constexpr int kPortLimit = 5;
    static constexpr int kFieldCount = 5;
    static constexpr int kNameLimit = 255;

public slots:
    void accept() override;

protected:
    void DoDataExchange(CDataExchange& dx);
    bool UpdateData(bool bSaveAndValidate);

private:
    // What was typed or pasted into a field: digits stay (up to the field's
    // limit), a dot or colon moves on, a whole address fills every field.
    void OnFieldEdited(int index, const QString& text);
    void UpdateOk();

    QLineEdit* m_pFields[kFieldCount] = {};
    QLineEdit* m_pName = nullptr;
    QPushButton* m_pOk = nullptr;
};
