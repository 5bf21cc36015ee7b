#include "launch/ConnectScript.h"

#include "platform/os/BoundedText.h"
#include "servers/ServerInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// The host name's width in the list alias, as the script has always had it.
constexpr std::size_t kScriptHostNameSize = 20;

// Texts from servers and from the list file must not end the quoted alias
// text or the console command they stand in.
void BlankScriptText(char* text) {
    for (char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == ';' || c < 32 || c == 127)
            *p = ' ';
    }
}

// The address as the line shows it, with its port when not the game's; an
// IPv6 server always in brackets with its port, the form DarkPlaces reads
// (a bare "[v6]" it would take for a name).
void ScriptAddress(const CServerInfo* info, char (&address)[kServerTextSize]) {
    if (info->m_addr.IsIpv4())
        FormatServerText(info->m_addr, address, sizeof address);
    else
        FormatText(address, sizeof address, "[%s]:%u", HostText(info->m_addr).c_str(),
                   static_cast<unsigned>(info->m_addr.port));
    BlankScriptText(address);
}
} // namespace

ScriptWritten WriteConnectScript(const ConnectScriptOptions& options,
                                 const std::vector<const CServerInfo*>& lines,
                                 const CServerInfo* pCaret) {
    const char* const kScript = "id1/Varn.cfg";
    ScriptWritten written;
    written.path = std::string(options.pszWorkDir) + kScript;
    char path[256];
    // A cut path would name another file.
    if (written.path.size() >= sizeof path) {
        written.nError = ENAMETOOLONG;
        return written;
    }
    CopyText(path, written.path.c_str());
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        written.nError = errno;
        return written;
    }

    char listText[2048] = "";
    if (options.bQScript) {
        for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
            const CServerInfo* info = lines[i];
            char address[kServerTextSize];
            ScriptAddress(info, address);
            std::fprintf(file, "alias s%zu \"Connect %s\"\n", i, address);
            char hostName[kScriptHostNameSize];
            CopyText(hostName, info->m_strHostName.c_str());
            BlankScriptText(hostName);
            char entry[256];
            FormatText(entry, sizeof entry, "echo s%zu %3d %s; ", i, info->m_nPing, hostName);
            const std::size_t used = std::strlen(listText);
            CopyText(listText + used, sizeof listText - used, entry);
        }
        std::fprintf(file, "alias qlist \"%s\"\n", listText);
        if (options.bDisConA)
            std::fprintf(file, "bind %s \"toggleconsole; disconnect; qlist\"\n",
                         options.pszDisConK);
    }
    if (pCaret) {
        char address[kServerTextSize];
        ScriptAddress(pCaret, address);
        std::fprintf(file, "echo Connecting to %s\nconnect %s\n", address, address);
    }
    const bool bWriteError = std::ferror(file) != 0;
    const int nWriteError = errno;
    if (std::fclose(file) != 0 || bWriteError) {
        written.nError = bWriteError ? nWriteError : errno;
        if (written.nError == 0)
            written.nError = EIO;
        return written;
    }
    written.bOk = true;
    return written;
}
