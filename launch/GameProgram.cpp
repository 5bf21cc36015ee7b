/*
 * Picks the directory text to put before the command by testing candidates in a fixed order
 * through the caller's isExecutable. The first hit wins, and the work directory is the answer when
 * nothing fits.
 */
#include "launch/GameProgram.h"

#include "platform/os/CommandWords.h"

#include <vector>

std::string ChooseProgramDirectory(const char* pszWorkDir, const char* pszCmdLine,
                                   const char* pszSearchPath, const ExecutableTest& isExecutable) {
    const std::string workDir = pszWorkDir;
    std::vector<std::string> words;
    // A line that does not split fails at the start, with its own error.
    if (!SplitCommandWords(pszCmdLine, words) || words.empty() || words[0].empty())
        return workDir;
    const std::string& program = words[0];
    if (isExecutable(workDir + program))
        return workDir;
    // Returned untested, since the word already carries its whole path.
    if (program[0] == '/')
        return std::string();
    if (program.find('/') != std::string::npos || !pszSearchPath)
        return workDir;
    const std::string path = pszSearchPath;
    std::size_t begin = 0;
    // With "/usr/bin:/bin", begin goes 0, 9, 14 and the loop ends past size 13; an empty last
    // entry is still visited, then skipped.
    while (begin <= path.size()) {
        std::size_t end = path.find(':', begin);
        if (end == std::string::npos)
            end = path.size();
        std::string dir = path.substr(begin, end - begin);
        begin = end + 1;
        if (dir.empty() || dir[0] != '/')
            continue;
        if (dir.back() != '/')
            dir += '/';
        if (isExecutable(dir + program))
            return dir;
    }
    return workDir;
}
