/*
 * Turns a failed start into one line of text by testing causes in order. A command line that
 * cannot be split or names no program returns first; then comes a bare name found nowhere, and
 * otherwise the text of nError with the path tried. The program search is run again here to tell
 * these last two apart.
 */
#include "launch/StartFailure.h"

#include "platform/os/CommandWords.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
// A PATH of some thousand bytes would push the reason out of the status line.
constexpr std::size_t kShownPathSize = 256;

// Whole entries are compared, so "/usr/games2" does not count while "/usr/games//" does; dir
// itself must come without a trailing slash.
bool PathHolds(const std::string& path, const std::string& dir) {
    std::size_t begin = 0;
    // With <= the empty entry after a final colon is still looked at; the last entry sets begin to
    // size + 1, which ends the loop.
    while (begin <= path.size()) {
        std::size_t end = path.find(':', begin);
        if (end == std::string::npos)
            end = path.size();
        std::string entry = path.substr(begin, end - begin);
        while (entry.size() > 1 && entry.back() == '/')
            entry.pop_back();
        if (entry == dir)
            return true;
        begin = end + 1;
    }
    return false;
}

std::string NowhereText(const std::string& program, const std::string& workDir,
                        const std::string& path) {
    std::string text = "Could not start " + program + ": no program of that name in " + workDir;
    if (path.empty())
        return text + ", and PATH is empty";
    text += " or on PATH (";
    text += path.size() > kShownPathSize ? path.substr(0, kShownPathSize) + "..." : path;
    text += ")";
    if (!PathHolds(path, "/usr/games"))
        text += "; /usr/games, where Debian installs its games, is not on PATH";
    return text;
}
} // namespace

std::string StartFailureText(const char* pszWorkDir, const char* pszCmdLine,
                             const char* pszSearchPath, const ExecutableTest& isExecutable,
                             int nError) {
    std::vector<std::string> words;
    if (!SplitCommandWords(pszCmdLine, words))
        return "Could not start Quake: its command line has a quote left open";
    if (words.empty() || words[0].empty())
        return "Could not start Quake: its command line names no program";
    const std::string workDir = pszWorkDir;
    const std::string& program = words[0];
    const std::string dir =
        ChooseProgramDirectory(pszWorkDir, pszCmdLine, pszSearchPath, isExecutable);
    // Only a bare name is looked for along PATH; when the search found
    // nothing, the path in the Quake directory alone would hide that.
    const bool bSearched = program.find('/') == std::string::npos;
    // The two are joined without a separator, so pszWorkDir must end in a slash. ENOENT for a file
    // that is there, such as a script whose interpreter is missing, falls through to the strerror
    // text.
    if (nError == ENOENT && bSearched && dir == workDir && !isExecutable(workDir + program))
        return NowhereText(program, workDir, pszSearchPath ? pszSearchPath : "");
    return "Could not start " + dir + program + ": " + std::strerror(nError);
}
