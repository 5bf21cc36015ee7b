/*
 * Turns the raw output of a game into one line that explains its end. Take cuts the pieces into
 * lines, separately for each stream, and keeps an unfinished line for the next call. EndLine
 * cleans a finished line and remembers it, and ErrorLine chooses among the remembered ones. Finish
 * must run before ErrorLine, or a last line without its line feed is missed. GameEndText then
 * joins program name, exit status or signal, and that line.
 */
#include "launch/GameOutput.h"

#include "platform/os/CommandWords.h"

#include <cstring>
#include <vector>

namespace {
// Longer lines are a dump, not a reason; the status line shows this much.
constexpr std::size_t kLineSize = 200;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Control characters would break the status line; the ends are trimmed.
std::string CleanLine(const std::string& raw) {
    std::string line;
    for (char c : raw) {
        const unsigned char u = static_cast<unsigned char>(c);
        line += u < 32 || u == 127 ? ' ' : c;
    }
    std::size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin]))
        ++begin;
    std::size_t end = line.size();
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

bool NamesAnError(const std::string& line) {
    const char* const kWord = "error";
    const std::size_t n = std::strlen(kWord);
    for (std::size_t i = 0; i + n <= line.size(); ++i) {
        std::size_t k = 0;
        // Setting bit 0x20 lowers ASCII letters, so 'E' (0x45) matches 'e' (0x65); the word is
        // also found inside longer ones, as in "errors".
        while (k < n && (line[i + k] | 0x20) == kWord[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}
} // namespace

void CGameOutput::Take(GameStream stream, const char* data, std::size_t size) {
    Stream& s = stream == GameStream::Err ? m_err : m_out;
    for (std::size_t i = 0; i < size; ++i) {
        // A carriage return ends a line too: progress counters rewrite theirs.
        if (data[i] == '\n' || data[i] == '\r')
            EndLine(s);
        else if (s.partial.size() < kLineSize)
            s.partial += data[i];
    }
}

void CGameOutput::EndLine(Stream& stream) {
    const std::string line = CleanLine(stream.partial);
    stream.partial.clear();
    // Blank lines never replace a remembered one; the empty line between "\r" and "\n" also ends
    // here.
    if (line.empty())
        return;
    stream.last = line;
    // Both streams share this field, so the error line that ended last wins.
    if (NamesAnError(line))
        m_lastError = line;
}

void CGameOutput::Finish() {
    EndLine(m_out);
    EndLine(m_err);
}

const std::string& CGameOutput::ErrorLine() const {
    if (!m_lastError.empty())
        return m_lastError;
    return m_err.last.empty() ? m_out.last : m_err.last;
}

std::string GameEndText(const char* pszCmdLine, const GameEnd& end, const std::string& errorLine) {
    std::vector<std::string> words;
    std::string program = "Quake";
    if (SplitCommandWords(pszCmdLine, words) && !words.empty()) {
        // Without a "/" rfind gives npos, and npos + 1 wraps to 0, which keeps the whole word; a
        // word ending in "/" leaves "Quake".
        const std::string name = words[0].substr(words[0].rfind('/') + 1);
        if (!name.empty())
            program = name;
    }
    std::string text = program;
    if (end.nSignal != 0) {
        const char* name = strsignal(end.nSignal);
        text += " ended by signal " + std::to_string(end.nSignal) + " (" +
                (name ? name : "unknown") + ")";
    } else {
        text += " ended with status " + std::to_string(end.nExitCode);
    }
    if (!errorLine.empty())
        text += ": " + errorLine;
    return text;
}
