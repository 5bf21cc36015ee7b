// The "Masters" page: its defaults, its checks of host and port, and what
// OK keeps in the profile.
#include "app/Context.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "ui/BrowserDlg.h"
#include "ui/ConfigSheet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Opens the settings sheet through the browser dialog's OnConfigure, which stays in a modal loop
// while the steps given to Configure run inside it. Those steps type and click as a user would and
// press OK; refusals are read back from the message box history, which is cleared before each
// attempt. Once the sheet has closed, the test compares the profile and the settings in m_ctx with
// what was typed.
class MastersPageTest : public ::testing::Test {
protected:
    // The scoped profile is in place before the dialog is built and initialised. TearDown takes
    // them down in reverse, the dialog first.
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile = std::make_unique<ScopedProfile>();
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        // Drops whatever was recorded while the dialog started.
        ClearMessageBoxHistory();
    }
    void TearDown() override {
        m_dlg.reset();
        m_profile.reset();
        ResetProgramState(m_ctx);
    }
    // The driver has to be armed before OnConfigure, which returns only after the sheet closes. By
    // then the steps have finished, so they may capture the caller's locals by reference.
    void Configure(std::function<void(CConfigSheet*)> steps) {
        ModalDriver driver = WhenModal([steps](QWidget* w) {
            auto* sheet = qobject_cast<CConfigSheet*>(w);
            // Leaves the lambda only; the driver then rejects the dialog that is still open.
            ASSERT_NE(sheet, nullptr);
            steps(sheet);
        });
        m_dlg->OnConfigure();
        // Without this, a sheet that never opened would skip every check in the steps and still
        // pass.
        EXPECT_TRUE(driver.Opened());
    }
    // Looks the tab up by its caption, so its position may change. When no tab matches, index ends
    // equal to the count and the first assertion fails.
    static void ShowMasters(CConfigSheet* sheet) {
        QTabBar* bar = sheet->TabControl()->tabBar();
        int index = 0;
        while (index < bar->count() && bar->tabText(index) != "Masters")
            ++index;
        ASSERT_LT(index, bar->count());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(sheet->GetActivePage(), &sheet->m_mastersPage);
    }
    // Goes through key events, so the edit's input limits apply as they do to a user. The old text
    // is deleted separately, so an empty text would clear the edit too.
    static void Retype(QLineEdit* edit, const std::string& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // Ends each message with a bar: none gives "", one gives "A|", two give "A|B|". One comparison
    // therefore checks both the wording and the number of messages.
    static std::string Messages() {
        std::string all;
        for (const MessageBoxRecord& r : MessageBoxHistory())
            all += r.text + "|";
        return all;
    }

    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(MastersPageTest, ShowsTheDefaultsRefusesBadPortsAndKeepsWhatOkSaw) {
    const char* kPortMessage = "Please enter a host name or address, with a port between 1 "
                               "and 65535 after a colon, or no port.";
    struct Refused {
        int edit;
        const char* field;
        const char* typed;
    };
    // One port below the range, one above it, a colon with nothing after it, trailing text after
    // digits, and a port without a host.
    const Refused refused[] = {
        {1041, "Master 1", "master.frag-net.com:0"},
        {1043, "Master 2", "dpmaster.deathmask.net:65536"},
        {1045, "Master 3", "10.0.0.1:"},
        {1045, "Master 3", "10.0.0.1:27950x"},
        {1041, "Master 1", ":27950"},
    };
    Configure([&](CConfigSheet* sheet) {
        ShowMasters(sheet);
        CMastersPage& page = sheet->m_mastersPage;
        EXPECT_TRUE(page.CheckBox(1040)->isChecked());
        EXPECT_TRUE(page.CheckBox(1042)->isChecked());
        EXPECT_FALSE(page.CheckBox(1044)->isChecked());
        EXPECT_EQ(page.Edit(1041)->text(), "master.frag-net.com");
        EXPECT_EQ(page.Edit(1043)->text(), "dpmaster.deathmask.net");
        EXPECT_EQ(page.Edit(1045)->text(), "dpmaster.tchr.no");
        EXPECT_EQ(page.Edit(1046)->text(), "DarkPlaces-Quake FTE-Quake");
        for (const int id : {1041, 1043, 1045, 1046})
            EXPECT_EQ(page.Edit(id)->maxLength(), 255) << id;

        for (const Refused& r : refused) {
            ClearMessageBoxHistory();
            // Put back at the end of the round, so that only one field is bad whenever OK is
            // pressed.
            const QString was = page.Edit(r.edit)->text();
            Retype(page.Edit(r.edit), r.typed);
            QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
            EXPECT_TRUE(sheet->isVisible()) << r.typed;
            EXPECT_EQ(Messages(), std::string(r.field) + ": " + kPortMessage + "|") << r.typed;
            // A refusal must also leave the focus in the offending edit.
            EXPECT_EQ(sheet->focusWidget(), page.Edit(r.edit)) << r.typed;
            page.Edit(r.edit)->setText(was);
        }

        ClearMessageBoxHistory();
        // These clicks flip the defaults checked above: the second master goes off and the third
        // goes on.
        QTest::mouseClick(page.CheckBox(1042), Qt::LeftButton);
        QTest::mouseClick(page.CheckBox(1044), Qt::LeftButton);
        Retype(page.Edit(1041), "127.0.0.1:27999");
        // The highest port allowed, the neighbour of the refused 65536.
        Retype(page.Edit(1045), "master.example.org:65535");
        Retype(page.Edit(1046), "Nexuiz");
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(Messages(), "");
    });
    const CProfile& profile = AppProfile();
    // Master1 and MasterHost2 were not changed in the sheet, yet they must be stored as well.
    const std::pair<const char*, const char*> stored[] = {
        {"Master1", "1"},
        {"Master2", "0"},
        {"Master3", "1"},
        {"MasterHost1", "127.0.0.1:27999"},
        {"MasterHost2", "dpmaster.deathmask.net"},
        {"MasterHost3", "master.example.org:65535"},
        {"MasterGames", "Nexuiz"},
    };
    // The fallback differs from every expected value, so a key that was not written fails the
    // comparison.
    for (const auto& [key, value] : stored)
        EXPECT_EQ(profile.GetString("Varn Masters", key, "\x01missing"), value) << key;
    // OK must update the settings in memory too, not just the profile.
    EXPECT_EQ(m_ctx.settings.Master2, 0);
    EXPECT_STREQ(m_ctx.settings.MasterHost1, "127.0.0.1:27999");
    EXPECT_STREQ(m_ctx.settings.MasterGames, "Nexuiz");
}

} // namespace
