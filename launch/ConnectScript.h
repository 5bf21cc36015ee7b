// The console script that tells Quake which server to connect to.
#pragma once

#include <string>
#include <vector>

class CServerInfo;

struct ConnectScriptOptions {
    const char* pszWorkDir; // with its trailing "/"
    int bQScript;           // aliases s0..s9 and qlist
    int bDisConA;           // the key that disconnects and lists
    const char* pszDisConK;
};

struct ScriptWritten {
    bool bOk = false;
    std::string path; // the script's path
    int nError = 0;   // errno of the failure
};

// Writes WorkDir + "id1/Varn.cfg": with QScript the aliases s0..s9 for the
// first ten lines and the alias qlist that lists them, with DisConA too the
// key binding, and the connect lines for the caret's server when there is
// one. A script that could not be written whole is a failure: the game
// would exec the old one, which connects elsewhere.
ScriptWritten WriteConnectScript(const ConnectScriptOptions& options,
                                 const std::vector<const CServerInfo*>& lines,
                                 const CServerInfo* pCaret);
