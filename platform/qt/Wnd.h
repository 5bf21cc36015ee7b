// Wrapper through which the program's logic drives a window or control.
#pragma once

#include <string>

class QWidget;

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(QWidget* widget) : m_pWidget(widget) {}
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    void Attach(QWidget* widget) { m_pWidget = widget; }
    QWidget* GetWidget() const { return m_pWidget; }

    void ShowWindow(bool bShow);
    bool IsWindowVisible() const;
    void EnableWindow(bool bEnable);
    bool IsWindowEnabled() const;

    // Texts are single bytes; the bytes set are the bytes read back.
    void SetWindowText(const char* text);
    // Copies at most nMax-1 bytes and a terminator; returns the bytes copied.
    int GetWindowText(char* buffer, int nMax) const;

    // Suspends repainting of the window until UnlockWindowUpdate.
    void LockWindowUpdate();
    void UnlockWindowUpdate();

protected:
    virtual void ApplyText(const char* text);

    QWidget* m_pWidget = nullptr;
    std::string m_text;
    bool m_bTextSet = false;
};

using HWND = CWnd*;

// Push button and check box.
class CButton : public CWnd {
protected:
    void ApplyText(const char* text) override;
};

// Single-line edit.
class CEdit : public CWnd {
protected:
    void ApplyText(const char* text) override;
};

// Makes a cursor current over the window that RegisterCursorWindow named,
// its controls included.
void RegisterCursorWindow(QWidget* window);
enum class WindowCursor { None, Arrow, Busy };
void SetCursor(WindowCursor cursor);
WindowCursor CurrentCursor();
