#include "app/BrowserApp.h"

#include "app/Countries.h"
#include "app/Strings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/LinkSocket.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Net.h"
#include "platform/os/Profile.h"
#include "platform/os/ProgramPath.h"
#include "platform/qt/MessageBoxPresenter.h"
#include "servers/QwLink.h"
#include "ui/BrowserDlg.h"
#include "ui/LinkReceiver.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace {
// Long enough for a window that is busy painting to take the link.
constexpr int kHandOverWaitMs = 5000;
} // namespace

bool CBrowserApp::InitInstance() {
    InstallMessageBoxPresenter();
    InstallPasswordPresenter();
    QwLink link;
    if (!m_startLink.empty() && !ParseQwLink(m_startLink, &link)) {
        const std::string text = RefusedLinkText(m_startLink);
        std::fprintf(stderr, "varn: %s\n", text.c_str());
        ProgramBox(text.c_str(), BoxButtons::Ok, BoxIcon::Error);
        m_nExitCode = 2;
        return false;
    }
    // The lock comes first: a second window would lose the first one's
    // saves. Where no lock can be made at all (a read-only configuration),
    // the window opens as before; its saves fail there anyway.
    m_pLock = std::make_unique<CInstanceLock>(InstanceLockPath(AppProfile().Path()));
    const std::string socketPath = LinkSocketPath(AppProfile().Path());
    if (m_pLock->GetState() == CInstanceLock::State::HeldElsewhere) {
        // The desktop's way: one window, which takes the link.
        if (!m_startLink.empty() &&
            HandLinkOver(socketPath, m_startLink, kHandOverWaitMs) == HandOver::Handed) {
            m_pLock.reset();
            return false;
        }
        char szText[1400];
        FormatText(szText, sizeof szText, kAlreadyRunningText, AppProfile().Path().c_str());
        std::fprintf(stderr, "varn: %s\n", szText);
        ProgramBox(szText, BoxButtons::Ok, BoxIcon::Warning);
        m_pLock.reset();
        m_nExitCode = 1;
        return false;
    }
    m_pIcmp = LoadIcmpLibrary();
    if (!m_pIcmp) {
        // Every server can still be probed with the query, whose round trip
        // stands in for the ping: the box tells the two fixes once, and the
        // window opens all the same.
        char szPath[1024];
        GetProgramPath(szPath);
        char szText[1400];
        FormatText(szText, sizeof szText, kIcmpUnavailableText, szPath);
        ProgramBox(szText, BoxButtons::Ok, BoxIcon::Warning);
    }
    if (!SocketsAvailable()) {
        ProgramBox(kSocketsFailedText, BoxButtons::Ok);
        m_nExitCode = 1;
        return false;
    }
    // Without the database the list goes without countries; the window says so.
    OpenCountries();
    {
        CBrowserDlg dlg(m_ctx);
        // Only the lock's holder listens: it alone replaces a stale socket.
        if (m_pLock->GetState() == CInstanceLock::State::Held)
            dlg.Links()->Listen(socketPath);
        if (!m_startLink.empty())
            dlg.Links()->Follow(QString::fromStdString(m_startLink));
        dlg.DoModal();
    }
    return false;
}

int CBrowserApp::ExitInstance() {
    CloseCountries();
    m_pIcmp.reset();
    m_pLock.reset();
    return m_nExitCode;
}
