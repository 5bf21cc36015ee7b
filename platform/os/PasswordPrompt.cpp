/*
 * Answers each password question from a queue while scripted, and otherwise through the installed
 * presenter. The flag, queue, history and presenter are globals shared by all callers, without a
 * lock.
 */
#include "platform/os/PasswordPrompt.h"

#include <deque>
#include <optional>

namespace {
bool g_bScripted = false;
// An empty optional is a queued cancel, which keeps it distinct from an empty password.
std::deque<std::optional<std::string>> g_answers;
std::vector<std::string> g_history;
PasswordPresenter g_presenter = nullptr;
} // namespace

bool AskPassword(const char* text, std::string* pPassword) {
    if (g_bScripted) {
        g_history.emplace_back(text ? text : "");
        if (g_answers.empty())
            return false;
        const std::optional<std::string> answer = g_answers.front();
        g_answers.pop_front();
        if (!answer)
            return false;
        *pPassword = *answer;
        return true;
    }
    return g_presenter && g_presenter(text ? text : "", pPassword);
}

void SetPasswordPresenter(PasswordPresenter presenter) {
    g_presenter = presenter;
}

// Switching either way drops queued answers and history, so answers must be queued after this
// call.
void ScriptPasswordPrompts(bool bScripted) {
    g_bScripted = bScripted;
    g_answers.clear();
    g_history.clear();
}

void QueuePasswordAnswer(const std::string& password) {
    g_answers.emplace_back(password);
}

void QueuePasswordCancel() {
    g_answers.emplace_back(std::nullopt);
}

const std::vector<std::string>& PasswordPromptHistory() {
    return g_history;
}
