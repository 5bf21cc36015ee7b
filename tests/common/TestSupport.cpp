#include "tests/common/TestSupport.h"

#include "app/Globals.h"
#include "app/ListChanges.h"
#include "app/People.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "servers/ServerList.h"

#include <fstream>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

bool RunningAsRoot() {
    return geteuid() == 0;
}

ScopedProfile::ScopedProfile() {
    SetAppProfilePath(Path());
}

ScopedProfile::~ScopedProfile() {
    SetAppProfilePath(CProfile::DefaultPath());
}

std::string ScopedProfile::Path() const {
    return m_dir.filePath(QStringLiteral("varn/varn.ini")).toStdString();
}

void ScopedProfile::Write(const std::string& content) const {
    QDir().mkpath(m_dir.filePath(QStringLiteral("varn")));
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out << content;
}

void ResetProgramState() {
    g_bAbort = 0;
    g_bStartAfterLoad = 0;
    while (g_ServerList.GetCount() > 0) {
        CServerList::POSITION pos = g_ServerList.GetHeadPosition();
        g_ServerList.RemoveServer(g_ServerList.GetNext(pos)->m_addr);
    }
    {
        ScopedProfile empty;
        g_Settings.Load();
    }
    g_Favourites.Clear();
    g_JoinHistory.Clear();
    g_Friends.SetText("");
    // A fresh program has nothing unsaved.
    MarkListSaved();
    ScriptMessageBoxes(true);
    ClearMessageBoxHistory();
}

bool LocalhostResolves() {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    if (getaddrinfo("localhost", nullptr, &hints, &result) != 0 || !result)
        return false;
    freeaddrinfo(result);
    return true;
}
