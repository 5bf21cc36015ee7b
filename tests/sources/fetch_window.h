// The main window that a text fetch reports to and that Stop acts on.
#pragma once

#include "app/Globals.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class FetchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        m_pDlg = std::make_unique<CBrowserDlg>();
        m_pDlg->OnInitDialog();
        m_pDlg->show();
        auto* status = qobject_cast<QLineEdit*>(m_pDlg->m_ctlStatus.GetWidget());
        ASSERT_NE(status, nullptr);
        QObject::connect(status, &QLineEdit::textChanged,
                         [this](const QString& text) { m_statuses.push_back(text.toStdString()); });
        m_statuses.clear();
    }
    void TearDown() override {
        m_pDlg.reset();
        g_bAbort = 0;
    }

    // What a running command shows, and what its Stop branch leaves.
    void BeginRun() {
        g_bAbort = 0;
        m_pDlg->m_btnStart.SetWindowText("&Stop");
        m_pDlg->m_btnStart.EnableWindow(true);
    }
    void PressStop() {
        g_bAbort = 1;
        m_pDlg->m_btnStart.EnableWindow(false);
        m_pDlg->m_btnStart.SetWindowText("&Start");
    }

    std::string Status() const {
        char text[256];
        m_pDlg->m_ctlStatus.GetWindowText(text, sizeof text);
        return text;
    }
    bool Shown(const std::string& text) const {
        for (const std::string& s : m_statuses)
            if (s == text)
                return true;
        return false;
    }

    static long long MsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }

    std::unique_ptr<CBrowserDlg> m_pDlg;
    std::vector<std::string> m_statuses;
};
