/*
 * Routes a box either to the installed presenter or, while scripted, to a queue of prepared
 * answers with a record of what was asked. Both public calls settle the caption first and then
 * share one path.
 */
#include "platform/os/MessageBox.h"

#include "platform/os/Types.h"

#include <deque>

namespace {
bool g_bScripted = false;
std::deque<int> g_answers;
std::vector<MessageBoxRecord> g_history;
MessageBoxPresenter g_presenter = nullptr;

int Show(const char* text, const char* caption, unsigned flags) {
    if (g_bScripted) {
        g_history.push_back({text ? text : "", caption ? caption : "", flags});
        // Only the low four bits of flags are compared, so bits set above them don't change the
        // default answer.
        int answer = (flags & 0x0F) == MB_YESNOCANCEL ? IDNO : IDOK;
        if (!g_answers.empty()) {
            answer = g_answers.front();
            g_answers.pop_front();
        }
        return answer;
    }
    return g_presenter ? g_presenter(text ? text : "", caption, flags) : IDOK;
}
} // namespace

int MessageBox(const char* text, const char* caption, unsigned flags) {
    return Show(text, caption ? caption : "Error", flags);
}

int AfxMessageBox(const char* text, unsigned flags) {
    return Show(text, "varn", flags);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    g_presenter = presenter;
}

void ScriptMessageBoxes(bool bScripted) {
    g_bScripted = bScripted;
    // Leftover answers are dropped on switching either way, so queue new ones after this call; the
    // history stays.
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
