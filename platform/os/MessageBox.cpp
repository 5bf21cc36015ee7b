/*
 * Sends both kinds of box through Show, which in scripted mode records the box and answers from a
 * queue, and otherwise asks the installed presenter or, without one, answers Ok. Mode, queue,
 * history and presenter are shared by the whole process.
 */
#include "platform/os/MessageBox.h"

#include <deque>

namespace {
bool g_bScripted = false;
std::deque<Answer> g_answers;
std::vector<MessageBoxRecord> g_history;
MessageBoxPresenter g_presenter = nullptr;

Answer Show(const char* text, const char* caption, BoxButtons buttons, BoxIcon icon) {
    if (g_bScripted) {
        g_history.push_back({text ? text : "", caption ? caption : "", buttons, icon});
        // The answer when the queue is empty, so a scripted run does not wait on an unforeseen
        // box.
        Answer answer = buttons == BoxButtons::SaveDiscardCancel ? Answer::Discard : Answer::Ok;
        if (!g_answers.empty()) {
            answer = g_answers.front();
            g_answers.pop_front();
        }
        return answer;
    }
    return g_presenter ? g_presenter(text ? text : "", caption, buttons, icon) : Answer::Ok;
}
} // namespace

Answer MessageBox(const char* text, const char* caption, BoxButtons buttons, BoxIcon icon) {
    return Show(text, caption ? caption : "Error", buttons, icon);
}

Answer ProgramBox(const char* text, BoxButtons buttons, BoxIcon icon) {
    return Show(text, "varn", buttons, icon);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    g_presenter = presenter;
}

void ScriptMessageBoxes(bool bScripted) {
    g_bScripted = bScripted;
    // Switching either way drops answers still queued, so queue them after this call; the history
    // is kept.
    g_answers.clear();
}

void QueueMessageBoxAnswer(Answer answer) {
    g_answers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxHistory() {
    return g_history;
}

void ClearMessageBoxHistory() {
    g_history.clear();
}
