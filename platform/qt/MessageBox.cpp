/*
 * Shows modal message boxes through Qt or, in scripted mode, records each call and takes the
 * answer from a queue without opening a window. MessageBox and AfxMessageBox differ in their
 * captions and share Show, so scripting covers both. Answers have to be queued after
 * ScriptMessageBoxes, since that call empties the queue.
 */
#include "platform/qt/MessageBox.h"

#include "platform/os/Types.h"
#include "platform/qt/DisplayText.h"

#include <QApplication>
#include <QMessageBox>

#include <deque>

namespace {
bool g_bScripted = false;
std::deque<int> g_answers;
std::vector<MessageBoxRecord> g_history;

int Show(const char* text, const char* caption, unsigned flags) {
    if (g_bScripted) {
        g_history.push_back({text ? text : "", caption ? caption : "", flags});
        // With no answer queued, a scripted box counts as confirmed.
        int answer = IDOK;
        if (!g_answers.empty()) {
            answer = g_answers.front();
            g_answers.pop_front();
        }
        return answer;
    }
    QMessageBox box;
    box.setWindowTitle(ToDisplayText(caption));
    box.setText(ToDisplayText(text));
    // The high four bits of the low byte choose the icon and the low four the buttons, so each is
    // masked out before comparing.
    if ((flags & 0xF0) == MB_ICONWARNING)
        box.setIcon(QMessageBox::Warning);
    else if ((flags & 0xF0) == MB_ICONERROR)
        box.setIcon(QMessageBox::Critical);
    if ((flags & 0x0F) == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}
} // namespace

int MessageBox(const char* text, const char* caption, unsigned flags) {
    return Show(text, caption ? caption : "Error", flags);
}

int AfxMessageBox(const char* text, unsigned flags) {
    return Show(text, "varn", flags);
}

void ScriptMessageBoxes(bool bScripted) {
    g_bScripted = bScripted;
    // Leftover answers go whether scripting is turned on or off; the history stays until
    // ClearMessageBoxHistory.
    g_answers.clear();
}

void QueueMessageBoxAnswer(int answer) {
    g_answers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxHistory() {
    return g_history;
}

void ClearMessageBoxHistory() {
    g_history.clear();
}
