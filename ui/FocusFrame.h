// A frame in the highlight colour around whichever control of one window has
// the keyboard focus. Styles draw focus faintly or not at all (a table shows
// only a dotted cell, and nothing at a higher scale), so the window draws its
// own: a thin overlay on the focused control, above its children, that takes
// no input.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class CFocusFrame final : public QObject {
    Q_OBJECT

public:
    explicit CFocusFrame(QWidget* window);
    ~CFocusFrame() override;

    // The control framed now, or null.
    QWidget* Framed() const { return m_framed; }
    // The frame's thickness in the window's own pixels.
    static int Thickness();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* now);

    QWidget* m_window;
    QPointer<QWidget> m_framed;
    QPointer<QWidget> m_overlay;
};
