// Asks for one server address as four numbers.
#pragma once

#include "platform/os/Types.h"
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

    // IDOK or IDCANCEL.
    int DoModal();

    // The four texts joined with dots, cut to the buffer.
    void GetAddress(char* pszBuffer, std::size_t nSize) const;

    QLineEdit* Field(int index) const { return m_pFields[index]; }
    QPushButton* OkButton() const { return m_pOk; }

    // The four numbers from left to right, as typed.
    std::string m_strAddress1;
    std::string m_strAddress2;
    std::string m_strAddress3;
    std::string m_strAddress4;

    static constexpr int kFieldLimit = 3;

public slots:
    void accept() override;

protected:
    void DoDataExchange(CDataExchange& dx);
    bool UpdateData(bool bSaveAndValidate);

private:
    QLineEdit* m_pFields[4] = {};
    QPushButton* m_pOk = nullptr;
};
