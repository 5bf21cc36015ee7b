// What a joined game wrote before it ended, kept only as far as telling why
// it ended needs: the last line of each stream and the last that speaks of
// an error, each cut to a status line's length.
#pragma once

#include <cstddef>
#include <string>

enum class GameStream { Out, Err };

class CGameOutput {
public:
    // A piece of what the game wrote, cut anywhere.
    void Take(GameStream stream, const char* data, std::size_t size);
    // The game has ended: a last line without its line feed counts too.
    void Finish();
    // The line that best tells why the game ended: the last one that names
    // an error (quakespasm's "QUAKE ERROR: ...", DarkPlaces' "Engine Error:
    // ..." on standard output), else the last on standard error, else the
    // last on standard output; "" when the game wrote nothing but blanks.
    const std::string& ErrorLine() const;

private:
    struct Stream {
        std::string partial; // the line being read, already cut
        std::string last;    // the last line that was not blank
    };
    void EndLine(Stream& stream);

    Stream m_out;
    Stream m_err;
    std::string m_lastError;
};

// How the game ended, as waitpid told it.
struct GameEnd {
    int nExitCode = 0; // when nSignal is 0
    int nSignal = 0;   // the signal that ended it, or 0
    bool Failed() const { return nSignal != 0 || nExitCode != 0; }
};

// "quakespasm ended with status 1: QUAKE ERROR: ...", or "... ended by
// signal 11 (Segmentation fault)", named by the first word of the setting's
// command line without its directory.
std::string GameEndText(const char* pszCmdLine, const GameEnd& end, const std::string& errorLine);
