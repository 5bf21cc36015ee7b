// The password of a join, handed to the QuakeWorld client in a file that
// only the user can read, which the client executes: a command line can be
// read by every user of the machine (/proc/<pid>/cmdline), a mode-0600 file
// in the user's own directory cannot.
#pragma once

#include "servers/WaysIn.h"

#include <string>

// The file's name, as the client's exec takes it, in its game directory.
extern const char* const kPasswordFileName;

// Whether the text can be a password in the client's console: 1 to 64
// bytes, printable, no double quote (it would end the quoted value) and no
// backslash (the server's info string would cut it).
bool IsUsablePassword(const std::string& password);

struct PasswordFileWritten {
    bool bOk = false;
    std::string path;
    int nError = 0; // errno of the failure; EINVAL for an unusable password
};
// Writes WorkDir + "qw/" + kPasswordFileName, mode 0600, made afresh (an
// old one, or a link in its place, is removed first, never followed):
// 'password "<text>"' for Join, 'spectator "<text>"' for Spectate.
PasswordFileWritten WritePasswordFile(const char* pszWorkDir, WayIn way,
                                      const std::string& password);

// Removes the file if it is there; after the client has started, or
// left over from a start that Varn did not see end.
void RemovePasswordFile(const char* pszWorkDir);
