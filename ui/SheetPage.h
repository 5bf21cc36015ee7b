// What the seven pages of the configuration sheet share: controls placed in
// dialog units of the dialog font, known by their numbers, and the exchange
// of the page's members with them.
#pragma once

#include "ui/DataExchange.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

class CSheetPage : public QWidget {
    Q_OBJECT

public:
    // The page's size in dialog units is fixed.
    CSheetPage(const char* pszCaption, int cx, int cy);

    QString Caption() const { return m_caption; }

    // The control with that number, or null.
    QWidget* GetDlgItem(int id) const;
    QCheckBox* CheckBox(int id) const;
    QLineEdit* Edit(int id) const;

    // Members into controls (false), or controls back into members with
    // their checks (true). Returns false when a check failed.
    bool UpdateData(bool bSaveAndValidate);
    // The page becomes the shown one: its members go into its controls.
    virtual bool OnSetActive();
    // The page is left or the sheet is confirmed: read back and checked.
    virtual bool OnKillActive();

protected:
    virtual void DoDataExchange(CDataExchange& dx) = 0;

    // Controls in template order, which is also the tab order.
    QCheckBox* AddCheckBox(int id, const char* pszCaption, int x, int y, int cx, int cy);
    QLineEdit* AddEdit(int id, int x, int y, int cx, int cy, int nMaxChars = 0);
    QLabel* AddLabel(const char* pszCaption, int x, int y, int cx, int cy);
    // Called once all controls are in place.
    void FitControls();

private:
    void Place(QWidget* pControl, int x, int y, int cx, int cy);

    QString m_caption;
    QWidget* m_pLastInTabOrder = nullptr;
};
