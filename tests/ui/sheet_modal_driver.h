// Drives a modal dialog from inside its own event loop: the steps run on the
// first modal widget that opens. A dialog that the steps leave open is
// rejected, and a dialog that never opens stops the wait after a bound, so a
// failing test never hangs.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct ModalDriver {
    // Whether a modal widget was found and handed to the steps.
    std::shared_ptr<bool> pOpened = std::make_shared<bool>(false);
    std::shared_ptr<bool> pCancelled = std::make_shared<bool>(false);

    bool Opened() const { return *pOpened; }
    // Stops waiting for a dialog that is not expected any more.
    void Cancel() const { *pCancelled = true; }
};

inline void PollForModal(const ModalDriver& driver, std::function<void(QWidget*)> steps,
                         int attemptsLeft) {
    QTimer::singleShot(attemptsLeft == 200 ? 0 : 10, [driver, steps, attemptsLeft] {
        if (*driver.pCancelled)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (attemptsLeft > 0)
                PollForModal(driver, steps, attemptsLeft - 1);
            return;
        }
        *driver.pOpened = true;
        steps(modal);
        if (modal->isVisible()) {
            ADD_FAILURE() << "the steps left the dialog open";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
}

// Schedules the steps; call before the code that opens the dialog.
inline ModalDriver WhenModal(std::function<void(QWidget*)> steps) {
    ModalDriver driver;
    PollForModal(driver, std::move(steps), 200);
    return driver;
}
