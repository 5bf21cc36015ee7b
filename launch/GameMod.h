// Whether the server's game directory goes on the game's command line.
#pragma once

enum class ModChoice {
    None,    // nothing told, or the game's own directory id1
    Pass,    // one plain directory name: "-game <mod>"
    Refused, // anything else: a path, blanks, shell or console characters
};

// A mod is passed only as one directory name of ASCII letters, digits and
// '_', with '-' and '.' inside but never first, so that it can neither leave
// the Quake directory, split into more words of the command line, nor be
// read as an option of the game. id1 is compared without regard to case.
ModChoice ChooseModArgument(const char* pszMod);
