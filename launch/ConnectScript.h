// The console script that tells Quake which server to connect to.
#pragma once

#include <vector>

class CServerInfo;

struct ConnectScriptOptions {
    const char* pszWorkDir; // with its trailing "/"
    int bQScript;           // aliases s0..s9 and qlist
    int bDisConA;           // the key that disconnects and lists
    const char* pszDisConK;
};

// Writes WorkDir + "id1/Varn.cfg": with QScript the aliases s0..s9 for the
// first ten lines and the alias qlist that lists them, with DisConA too the
// key binding, and the connect lines for the caret's server when there is
// one. Returns quietly when the file cannot be created.
void WriteConnectScript(const ConnectScriptOptions& options,
                        const std::vector<const CServerInfo*>& lines, const CServerInfo* pCaret);
