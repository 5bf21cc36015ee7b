// Helpers of the launch and list file tests: a temporary Quake directory, a
// quiet profile and an open main window.
#pragma once

#include "app/Context.h"
#include "tests/common/TestSupport.h"
#include "ui/BrowserDlg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

std::string ReadWholeFile(const std::string& path, bool* pExists = nullptr);
void WriteWholeFile(const std::string& path, const std::string& content);

// Pumps events until done() holds or limitMs passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int limitMs);

// A temporary Quake directory with an id1 folder inside.
class TempWorkDir {
public:
    TempWorkDir();
    // The directory as WorkDir holds it, with its trailing "/".
    std::string Path() const;
    std::string File(const std::string& name) const { return Path() + name; }
    // What a file in it holds ("" when it is not there), and whether it is.
    std::string Read(const std::string& name) const { return ReadWholeFile(File(name)); }
    bool Has(const std::string& name) const;

private:
    QTemporaryDir m_dir;
};

// A profile with every source off, nothing automatic and quick probes, with
// the given keys set to other values.
std::string QuietProfile(const std::string& workDir,
                         const std::map<std::string, std::string>& overrides = {});

// Each test gets a fresh program state and a main window opened on a quiet
// profile whose WorkDir is m_work.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the window; its initialisation reads the profile, so the
    // automatic work follows the overrides.
    void OpenWindow(const std::map<std::string, std::string>& overrides = {});
    // Waits until the open window is active, for tests whose keys go to
    // the focused widget.
    void ActivateWindow();
    std::string Status() const;

    // Made when the window opens, after the state reset, which points the
    // profile back to the test default.
    std::unique_ptr<ScopedProfile> m_pProfile;
    TempWorkDir m_work;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};
