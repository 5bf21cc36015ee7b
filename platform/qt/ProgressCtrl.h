#pragma once

#include "platform/qt/Wnd.h"

// Progress bar that advances by a fixed step.
class CProgressCtrl : public CWnd {
public:
    void SetRange(int nLower, int nUpper);
    void SetPos(int nPos);
    void SetStep(int nStep) { m_nStep = nStep; }
    void StepIt();
    int GetPos() const;

private:
    int m_nStep = 10;
};
