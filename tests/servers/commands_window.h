// The real main window offscreen, for the tests of the commands that drive
// it, with short probe waits and every list source and master off.
#pragma once

#include "app/Commands.h"
#include "app/Context.h"
#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "platform/os/IcmpEcho.h"
#include "platform/qt/Wnd.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile.emplace();
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        m_dlg->show();
        QApplication::processEvents();
        for (int Settings::*source :
             {&Settings::Vornak, &Settings::Ebrisk, &Settings::Oskrel, &Settings::Tepik,
              &Settings::Finger1, &Settings::Http1, &Settings::Http2, &Settings::Http3,
              &Settings::Master1, &Settings::Master2, &Settings::Master3, &Settings::QWMaster1,
              &Settings::QWMaster2, &Settings::QWMaster3})
            m_ctx.settings.*source = 0;
        m_ctx.settings.NbrPings = 1;
        m_ctx.settings.PingResp = 150;
        m_ctx.settings.QueryResp = 150;
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState(m_ctx);
        m_profile.reset();
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        char line[256];
        for (int i = 0; i < m_dlg->m_ctlServerList.GetCount(); ++i) {
            m_dlg->m_ctlServerList.GetText(i, line);
            lines.emplace_back(line);
        }
        return lines;
    }
    // Index of the one line that shows this address, or -1.
    int LineOf(const std::string& address) const {
        const std::vector<std::string> lines = Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].compare(9, 21, Padded(address)) == 0)
                return static_cast<int>(i);
        return -1;
    }
    static std::string Padded(const std::string& address) {
        return address + std::string(21 - address.size(), ' ');
    }
    static std::string Text(const CWnd& wnd) {
        char text[256];
        wnd.GetWindowText(text, sizeof text);
        return text;
    }
    std::string Status() const { return Text(m_dlg->m_ctlStatus); }
    std::string StartLabel() const { return Text(m_dlg->m_btnStart); }

    // The window is idle again: Start reads "&Start" and is enabled, the
    // command buttons show, the bar is hidden and the arrow is the cursor.
    void ExpectIdle() const {
        EXPECT_EQ(StartLabel(), "&Start");
        EXPECT_TRUE(m_dlg->m_btnStart.IsWindowEnabled());
        for (const CButton* b :
             {&m_dlg->m_btnAdd, &m_dlg->m_btnDel, &m_dlg->m_btnLoad, &m_dlg->m_btnSave,
              &m_dlg->m_btnQuit, &m_dlg->m_btnRefresh, &m_dlg->m_btnConfigure})
            EXPECT_TRUE(b->IsWindowVisible());
        EXPECT_FALSE(m_dlg->m_ctlProgress.IsWindowVisible());
        EXPECT_EQ(CurrentCursor(), WindowCursor::Arrow);
        EXPECT_EQ(m_dlg->Cursor(), WindowCursor::Arrow);
        EXPECT_TRUE(m_dlg->updatesEnabled());
    }

    // Records and their lines as a probe pass leaves them.
    void ShowProbed(const std::vector<std::string>& addresses) {
        for (const std::string& a : addresses)
            m_ctx.servers.AddServer(a.c_str());
        ProbeAll(m_ctx, 1);
    }

    std::optional<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};
