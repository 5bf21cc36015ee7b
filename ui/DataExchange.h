// Moves values between page members and their controls, and checks them on
// the way back, the way the original dialogs exchanged their data.
#pragma once

#include "app/SettingRanges.h"

#include <string>

class QCheckBox;
class QLineEdit;
class QWidget;

// One pass over a page's controls. Once a check fails, the rest of the pass
// is skipped so that only the first bad value is reported.
class CDataExchange {
public:
    explicit CDataExchange(bool bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate) {}

    bool m_bSaveAndValidate;
    bool m_bFailed = false;
    // The control that the last exchange worked on; the failure's focus.
    QWidget* m_pLastControl = nullptr;
    // The name of the field being checked, which the warning starts with;
    // null for the plain message.
    const char* m_pszFieldName = nullptr;

    // Reports the failure, puts the focus on the offending control and ends
    // the pass.
    void Fail(const char* pszMessage);
    bool Skip() const { return m_bFailed; }
};

// Check state as 0 or 1; any non-zero value shows as checked.
void DDX_Check(CDataExchange& dx, QCheckBox* pControl, int& value);
// An integer in decimal; a text that is not one fails the pass.
void DDX_Text(CDataExchange& dx, QLineEdit* pControl, int& value);
// Text as single bytes.
void DDX_Text(CDataExchange& dx, QLineEdit* pControl, std::string& value);
// Bounds included.
void DDV_MinMaxInt(CDataExchange& dx, int value, int nMin, int nMax);
// The range of a setting, as the loader applies it too.
void DDV_MinMaxInt(CDataExchange& dx, int value, const SettingRange& range);
// When loading, also limits what can be typed into the last control.
void DDV_MaxChars(CDataExchange& dx, const std::string& value, int nChars);

// Reads a whole integer, blanks around it allowed; false when the text is not
// one or does not fit an int.
bool ParseInteger(const std::string& text, int& value);
