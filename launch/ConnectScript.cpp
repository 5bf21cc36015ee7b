#include "launch/ConnectScript.h"

#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/qt/ListBox.h"
#include "servers/LineAddress.h"
#include "servers/ServerList.h"

#include <cstdio>
#include <cstring>

namespace {
// Texts from servers and from the list file must not end the quoted alias
// text or the console command they stand in.
void BlankScriptText(char* text) {
    for (char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == ';' || c < 32 || c == 127)
            *p = ' ';
    }
}
} // namespace

void WriteConnectScript(CServerList& list, CListBox& listBox) {
    const char* const kScript = "id1/Varn.cfg";
    char path[256];
    // A cut path would name another file.
    if (std::strlen(g_Settings.WorkDir) + std::strlen(kScript) >= sizeof path)
        return;
    FormatText(path, sizeof path, "%s%s", g_Settings.WorkDir, kScript);
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return;

    char listText[2048] = "";
    if (g_Settings.QScript) {
        const int nLines = listBox.GetCount();
        for (int i = 0; i < nLines && i < 10; ++i) {
            char address[16];
            FindServerOfLine(listBox, i, address);
            const CServerInfo* info = list.FindServer(address);
            BlankScriptText(address);
            std::fprintf(file, "alias s%d \"Connect %s\"\n", i, address);
            if (!info)
                continue;
            char hostName[sizeof info->m_szHostName];
            const std::size_t n = strnlen(info->m_szHostName, sizeof hostName - 1);
            std::memcpy(hostName, info->m_szHostName, n);
            hostName[n] = '\0';
            BlankScriptText(hostName);
            char entry[256];
            FormatText(entry, sizeof entry, "echo s%d %3d %s; ", i, info->m_nPing, hostName);
            const std::size_t used = std::strlen(listText);
            CopyText(listText + used, sizeof listText - used, entry);
        }
        std::fprintf(file, "alias qlist \"%s\"\n", listText);
        if (g_Settings.DisConA)
            std::fprintf(file, "bind %s \"toggleconsole; disconnect; qlist\"\n",
                         g_Settings.DisConK);
    }
    const int caret = listBox.GetCaretIndex();
    // An empty list has no caret line and so no server to connect to.
    if (caret >= 0) {
        char address[16];
        FindServerOfLine(listBox, caret, address);
        BlankScriptText(address);
        std::fprintf(file, "echo Connecting to %s\nconnect %s\n", address, address);
    }
    std::fclose(file);
}
