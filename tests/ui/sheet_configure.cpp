// The Configure command end to end: the sheet filled from the profile, its
// checks while the user moves between pages, and what OK and Cancel keep.
#include "app/Context.h"
#include "app/ListTotals.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "platform/os/BoundedText.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "ui/BrowserDlg.h"
#include "ui/ConfigSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {
// The tests open the real Configure sheet through the dialog's command, work it with mouse and key
// events, and then compare the settings record and the profile with what was entered. The sheet is
// modal, so its steps run inside a callback while OnConfigure has not yet returned, and each set
// of steps ends by pressing OK or Cancel. Warnings are collected in the message box history, which
// grows until it is cleared. A profile written without a following Load changes only the file; the
// record learns of it through the sheet. kMissing is the fallback that tells an absent key from an
// empty one.
constexpr const char* kMissing = "\x01missing";

class ConfigureTest : public ::testing::Test {
protected:
    // The history is cleared last, so a message recorded while the dialog started cannot be taken
    // for one of the sheet's.
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_profile = std::make_unique<ScopedProfile>();
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        ClearMessageBoxHistory();
    }
    // The dialog goes first because it was built on m_ctx, which is reset at the end.
    void TearDown() override {
        m_dlg.reset();
        m_profile.reset();
        ResetProgramState(m_ctx);
    }

    // Opens the sheet through the command and runs the steps on it.
    void Configure(std::function<void(CConfigSheet*)> steps) {
        // The driver has to be armed before the command runs, since OnConfigure returns only once
        // the sheet has closed. A failed ASSERT inside the callback or the steps leaves only that
        // function; the test itself goes on after Configure.
        ModalDriver driver = WhenModal([steps](QWidget* w) {
            auto* sheet = qobject_cast<CConfigSheet*>(w);
            ASSERT_NE(sheet, nullptr) << "the open dialog is not the sheet";
            steps(sheet);
        });
        m_dlg->OnConfigure();
        // Without this check a command that opened nothing would pass unnoticed, because the
        // expectations inside the steps would simply never run.
        EXPECT_TRUE(driver.Opened());
    }

    std::string Status() const {
        char text[256];
        m_dlg->m_ctlStatus.GetWindowText(text, sizeof text);
        return text;
    }

    // Destroyed in reverse order, so the dialog goes before the context it was built on.
    std::unique_ptr<ScopedProfile> m_profile;
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

// Clicks the middle of the tab with the given label, so the sheet's own checks run as they do for
// a user. The sheet may refuse the change and this does not report it; callers look at
// GetActivePage afterwards.
void ClickTab(CConfigSheet* sheet, const char* label) {
    QTabBar* bar = sheet->TabControl()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == QLatin1String(label)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    }
    // Reached only when no label matched. The failure is not fatal, so the steps carry on with the
    // page that was in front.
    ADD_FAILURE() << "no tab " << label;
}

// Sends key events instead of setting the text, so the edit's limits apply to each character. An
// empty text just leaves the field cleared.
void Retype(QLineEdit* edit, const char* text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// OK may be refused by a page's checks, so a test that needs the sheet closed or still open checks
// isVisible itself.
void ClickOk(CConfigSheet* sheet) {
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
}

// Each text ends in "|", so the same warning given twice can be told from one given once, and an
// empty result means that no box appeared.
std::string Messages() {
    std::string all;
    for (const MessageBoxRecord& r : MessageBoxHistory())
        all += r.text + "|";
    return all;
}
} // namespace

TEST_F(ConfigureTest, OkAtOnceOnAFreshProfileStoresTheDefaultsUnchanged) {
    const Settings before = m_ctx.settings;
    // Zero lies below the 1 to 100 that the Filtering page accepts for a ticked limit, so this
    // default would be the one to suffer if OK checked or corrected it here.
    ASSERT_EQ(before.TimeOuts, 0);
    // No file exists yet, so each value read back below must have been written by OK.
    ASSERT_FALSE(QFile::exists(QString::fromStdString(m_profile->Path())));

    Configure([](CConfigSheet* sheet) {
        EXPECT_EQ(sheet->GetActivePage(), &sheet->m_programPage);
        ClickOk(sheet);
        EXPECT_FALSE(sheet->isVisible());
    });

    EXPECT_EQ(Messages(), "");
    const CProfile& profile = AppProfile();
    // Driven by the key table, so a setting added there is covered without a change here. An entry
    // with pInt is a number, reached through a member pointer; for the others pText returns the
    // text buffer.
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        const std::string stored = profile.GetString(k.section, k.key, kMissing);
        if (k.pInt) {
            EXPECT_EQ(m_ctx.settings.*k.pInt, before.*k.pInt) << k.key;
            EXPECT_EQ(stored, std::to_string(before.*k.pInt)) << k.key;
        } else {
            // pText takes a record that is not const; the copy is only read through it.
            const char* was = k.pText(const_cast<Settings&>(before));
            EXPECT_STREQ(k.pText(m_ctx.settings), was) << k.key;
            EXPECT_EQ(stored, was) << k.key;
        }
    }
    EXPECT_EQ(profile.GetString("Varn Filtering", "TimeOuts", kMissing), "0");
}

TEST_F(ConfigureTest, TheFamilySwitchShowsTheProfilesChoiceAndKeepsTheNewOne) {
    // Write changes the file alone. Load brings the value into the record, which the assertion
    // below confirms before the sheet is opened.
    m_profile->Write("[Varn Filtering]\nAddrFamily=2\n");
    m_ctx.settings.Load();
    ASSERT_EQ(m_ctx.settings.AddrFamily, 2);
    Configure([](CConfigSheet* sheet) {
        ClickTab(sheet, "Filtering");
        QComboBox* family = sheet->m_filteringPage.FamilyBox();
        ASSERT_NE(family, nullptr);
        // The index in the box is the stored value, so three choices cover 0 to 2, and the 3
        // written at the end is the first value that matches none.
        EXPECT_EQ(family->count(), 3);
        EXPECT_EQ(family->currentIndex(), 2) << "IPv6 only, as the profile has it";
        family->setCurrentIndex(1);
        ClickOk(sheet);
        EXPECT_FALSE(sheet->isVisible());
    });
    EXPECT_EQ(m_ctx.settings.AddrFamily, 1);
    EXPECT_EQ(AppProfile().GetString("Varn Filtering", "AddrFamily", kMissing), "1");
    // A value no choice has is the default, both families.
    m_profile->Write("[Varn Filtering]\nAddrFamily=3\n");
    m_ctx.settings.Load();
    EXPECT_EQ(m_ctx.settings.AddrFamily, 0);
}

TEST_F(ConfigureTest, TheCountriesAndTheContinentShowTheProfilesChoiceAndKeepTheNewOne) {
    m_profile->Write("[Varn Filtering]\nCountries=DE NL\nContinent=4\n");
    m_ctx.settings.Load();
    ASSERT_EQ(m_ctx.settings.Continent, 4);
    Configure([](CConfigSheet* sheet) {
        ClickTab(sheet, "Filtering");
        QComboBox* continent = sheet->m_filteringPage.ContinentBox();
        ASSERT_NE(continent, nullptr);
        // Seven choices cover the values 0 to 6, with 4 being Oceania. The 7 written at the end is
        // therefore just past the last and loads as 0.
        EXPECT_EQ(continent->count(), 7);
        EXPECT_EQ(continent->currentText(), QStringLiteral("Oceania"));
        QLineEdit* countries = sheet->m_filteringPage.Edit(1044);
        ASSERT_NE(countries, nullptr);
        EXPECT_EQ(countries->text(), QStringLiteral("DE NL"));
        // Typed in lower case and expected back in lower case: the sheet stores the list as
        // entered.
        countries->setText(QStringLiteral("se"));
        continent->setCurrentIndex(1);
        ClickOk(sheet);
        EXPECT_FALSE(sheet->isVisible());
    });
    EXPECT_EQ(m_ctx.settings.Continent, 1);
    EXPECT_STREQ(m_ctx.settings.Countries, "se");
    EXPECT_EQ(AppProfile().GetString("Varn Filtering", "Continent", kMissing), "1");
    EXPECT_EQ(AppProfile().GetString("Varn Filtering", "Countries", kMissing), "se");
    // A value no choice has is the default, every continent.
    m_profile->Write("[Varn Filtering]\nContinent=7\n");
    m_ctx.settings.Load();
    EXPECT_EQ(m_ctx.settings.Continent, 0);
}

TEST_F(ConfigureTest, FilteringPageChecksOnlyTheLimitsOfTickedFilters) {
    constexpr const char* kTimeouts = "Timeout limit: ";
    struct Refused {
        const char* typed;
        const char* message;
    };
    // "0" and "101" lie just outside the range. "-3" is read as a number and so gets the range
    // message, while "99999999999" does not fit an int and is answered like text that is no
    // number.
    const Refused refused[] = {
        {"0", "Please enter an integer between 1 and 100."},
        {"101", "Please enter an integer between 1 and 100."},
        {"-3", "Please enter an integer between 1 and 100."},
        {"", "Please enter an integer."},
        {"7x", "Please enter an integer."},
        {"99999999999", "Please enter an integer."},
    };
    Configure([&](CConfigSheet* sheet) {
        ClickTab(sheet, "Filtering");
        ASSERT_EQ(sheet->GetActivePage(), &sheet->m_filteringPage);
        QLineEdit* timeouts = sheet->m_filteringPage.Edit(1016);
        QLineEdit* pingTime = sheet->m_filteringPage.Edit(1011);
        EXPECT_EQ(timeouts->text(), "0");
        EXPECT_EQ(pingTime->text(), "0");

        // Both filters off: their zeros and even a word are no concern.
        Retype(pingTime, "fast");
        ClickTab(sheet, "Ping");
        EXPECT_EQ(sheet->GetActivePage(), &sheet->m_pingPage);
        // The word in the ping limit raised nothing, since the filter that uses it is not ticked.
        EXPECT_EQ(Messages(), "");
        ClickTab(sheet, "Filtering");

        // Ticked, the timeout limit must be a count from 1 to 100, by
        // leaving the page and by OK; the warning names the field.
        QTest::mouseClick(sheet->m_filteringPage.CheckBox(1014), Qt::LeftButton);
        for (const Refused& r : refused) {
            // Cleared for each entry, so the count of warnings below belongs to this entry alone.
            ClearMessageBoxHistory();
            Retype(timeouts, r.typed);
            ClickTab(sheet, "Quake");
            EXPECT_EQ(sheet->GetActivePage(), &sheet->m_filteringPage) << r.typed;
            // The sheet's own idea of the active page and the tab control's current widget are
            // both checked: a refused change must leave neither on the new page.
            EXPECT_EQ(sheet->TabControl()->currentWidget(), &sheet->m_filteringPage) << r.typed;
            ClickOk(sheet);
            EXPECT_TRUE(sheet->isVisible()) << r.typed;
            const std::string message = std::string(kTimeouts) + r.message + "|";
            // The warning is expected twice, once from the click on the tab and once from OK.
            EXPECT_EQ(Messages(), message + message) << r.typed;
            EXPECT_EQ(sheet->focusWidget(), timeouts) << r.typed;
        }

        // Ticked, the ping limit must be a whole number. (Shown again, the
        // page showed the 0 it kept, not the word.)
        ClearMessageBoxHistory();
        // The timeout limit is made valid first, so the next warning can come only from the ping
        // limit.
        Retype(timeouts, "5");
        EXPECT_EQ(pingTime->text(), "0");
        QTest::mouseClick(sheet->m_filteringPage.CheckBox(1013), Qt::LeftButton);
        Retype(pingTime, "fast");
        ClickTab(sheet, "Quake");
        EXPECT_EQ(sheet->GetActivePage(), &sheet->m_filteringPage);
        // Only a tab was clicked this time, so there is a single warning.
        EXPECT_EQ(Messages(), "Ping time limit (ms): Please enter an integer.|");
        EXPECT_EQ(sheet->focusWidget(), pingTime);
        // A negative ping limit is accepted, as this field must be a whole number but has no
        // range. It arrives in the record as -40.
        Retype(pingTime, "-40");

        // Both bounds are counts; the page can be left and the sheet closed.
        ClearMessageBoxHistory();
        Retype(timeouts, "1");
        ClickTab(sheet, "Quake");
        EXPECT_EQ(sheet->GetActivePage(), &sheet->m_gamePage);
        ClickTab(sheet, "Filtering");
        EXPECT_EQ(timeouts->text(), "1");
        Retype(timeouts, "100");
        ClickOk(sheet);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(Messages(), "");
    });
    EXPECT_EQ(m_ctx.settings.ServTime, 1);
    EXPECT_EQ(m_ctx.settings.TimeOuts, 100);
    EXPECT_EQ(m_ctx.settings.ServPing, 1);
    EXPECT_EQ(m_ctx.settings.PingTime, -40);
    EXPECT_EQ(AppProfile().GetInt("Varn Filtering", "TimeOuts", -1), 100);
}

TEST_F(ConfigureTest, HideEmptyServersIsAFilterOfTheFilteringPage) {
    // The switch starts unticked, so a single click must end as 1 in both the record and the
    // profile.
    Configure([&](CConfigSheet* sheet) {
        ClickTab(sheet, "Filtering");
        QCheckBox* empty = sheet->m_filteringPage.CheckBox(1038);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->text(), "Hide empty servers");
        EXPECT_FALSE(empty->isChecked());
        QTest::mouseClick(empty, Qt::LeftButton);
        ClickOk(sheet);
        EXPECT_FALSE(sheet->isVisible());
    });
    EXPECT_EQ(m_ctx.settings.ServEmpty, 1);
    EXPECT_EQ(AppProfile().GetInt("Varn Filtering", "ServEmpty", -1), 1);
}

TEST_F(ConfigureTest, CtrlTabAndCtrlPageKeysChangePagesWhereverTheFocusIs) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int index; // of the page in front afterwards
    };
    // From page 0 the steps lead to 1, 2, 1, 0, 6 and back to 0. Ending where they began lets the
    // second round start from the same page.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 6}, // round from the first to the last
        {Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    Configure([&](CConfigSheet* sheet) {
        // The first round sends the keys to the OK button, outside the pages, the second to the
        // focused widget within the current page.
        for (const bool bOnOk : {true, false}) {
            for (const Step& step : steps) {
                QWidget* target = bOnOk ? static_cast<QWidget*>(sheet->OkButton())
                                        : sheet->TabControl()->currentWidget()->focusWidget();
                // A page may have no focus widget yet; the key then goes to OK so that the step
                // can still be made.
                if (!target)
                    target = sheet->OkButton();
                target->setFocus();
                QTest::keyClick(target, step.key, step.modifiers);
                EXPECT_EQ(sheet->TabControl()->currentIndex(), step.index)
                    << (bOnOk ? "on OK" : "in the page");
            }
        }
        // A page whose ticked limit is bad holds, as for a click on a tab.
        ClickTab(sheet, "Filtering");
        QTest::mouseClick(sheet->m_filteringPage.CheckBox(1014), Qt::LeftButton);
        Retype(sheet->m_filteringPage.Edit(1016), "0");
        QTest::keyClick(sheet->m_filteringPage.Edit(1016), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(sheet->GetActivePage(), &sheet->m_filteringPage);
        // Cancel, because OK would be refused while the ticked limit is 0.
        QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    });
}

TEST_F(ConfigureTest, CancelClosesWithoutChecksAndKeepsEverything) {
    const Settings before = m_ctx.settings;
    Configure([](CConfigSheet* sheet) {
        ClickTab(sheet, "Filtering");
        QTest::mouseClick(sheet->m_filteringPage.CheckBox(1008), Qt::LeftButton);
        EXPECT_TRUE(sheet->m_filteringPage.CheckBox(1008)->isChecked());
        Retype(sheet->m_filteringPage.Edit(1016), "abc");
        QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
        EXPECT_FALSE(sheet->isVisible());
    });
    EXPECT_EQ(Messages(), "");
    // Compares the record as a whole, so a change to any setting would show, not only to the two
    // that were touched.
    EXPECT_EQ(std::memcmp(&before, &m_ctx.settings, sizeof before), 0);
    // Neither opening the sheet nor Cancel may create the profile.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_profile->Path())));
}

TEST_F(ConfigureTest, PingPageShowsTheDefaultsAndTakesOnlyItsRanges) {
    struct Case {
        int id;
        const char* typed;
        bool taken;
        const char* message;
    };
    const char* kProbeRange = "Please enter an integer between 100 and 2000.";
    const char* kCountRange = "Please enter an integer between 1 and 100.";
    const char* kAtOnceRange = "Please enter an integer between 1 and 1000.";
    const char* kRateRange = "Please enter an integer between 50 and 20000.";
    const char* kNotANumber = "Please enter an integer.";
    // The order of the rows matters: the last value taken for an id is what the record must hold
    // at the end. 1004 takes 2000 and then 100, so QueryResp ends at 100, while 1003 ends at 2000.
    // "5e3" is refused because exponents are not read as integers.
    const Case cases[] = {
        {1003, "99", false, kProbeRange},   {1003, "2001", false, kProbeRange},
        {1003, "100", true, nullptr},       {1003, "2000", true, nullptr},
        {1004, "99", false, kProbeRange},   {1004, "2001", false, kProbeRange},
        {1004, "2000", true, nullptr},      {1004, "100", true, nullptr},
        {1017, "0", false, kCountRange},    {1017, "101", false, kCountRange},
        {1017, "100", true, nullptr},       {1017, "1", true, nullptr},
        {1005, "0", false, kAtOnceRange},   {1005, "1001", false, kAtOnceRange},
        {1005, "", false, kNotANumber},     {1005, "1000", true, nullptr},
        {1005, "1", true, nullptr},         {1006, "49", false, kRateRange},
        {1006, "20001", false, kRateRange}, {1006, "5e3", false, kNotANumber},
        {1006, "50", true, nullptr},        {1006, "20000", true, nullptr},
    };
    Configure([&](CConfigSheet* sheet) {
        ClickTab(sheet, "Ping");
        ASSERT_EQ(sheet->GetActivePage(), &sheet->m_pingPage);
        CPingPage& page = sheet->m_pingPage;
        EXPECT_EQ(page.Edit(1017)->text(), "4");
        EXPECT_EQ(page.Edit(1003)->text(), "800");
        EXPECT_EQ(page.Edit(1004)->text(), "800");
        EXPECT_EQ(page.Edit(1005)->text(), "200");
        EXPECT_EQ(page.Edit(1006)->text(), "5000");

        for (const Case& c : cases) {
            ClickTab(sheet, "Ping");
            ASSERT_EQ(sheet->GetActivePage(), &page);
            QLineEdit* edit = page.Edit(c.id);
            // Remembered so that a refused value can be replaced afterwards.
            const QString was = edit->text();
            ClearMessageBoxHistory();
            Retype(edit, c.typed);
            ClickTab(sheet, "Varn");
            if (c.taken) {
                EXPECT_EQ(sheet->GetActivePage(), &sheet->m_programPage) << c.id << " " << c.typed;
                EXPECT_EQ(Messages(), "") << c.id << " " << c.typed;
            } else {
                EXPECT_EQ(sheet->GetActivePage(), &page) << c.id << " " << c.typed;
                // Warnings on this page carry no field name, unlike those for the Filtering
                // limits; the focus shows which edit is meant.
                EXPECT_EQ(Messages(), std::string(c.message) + "|") << c.id << " " << c.typed;
                EXPECT_EQ(sheet->focusWidget(), edit) << c.id << " " << c.typed;
                // A bad value left in the edit would hold the page and fail the later cases for
                // the wrong reason.
                Retype(edit, was.toLatin1().constData());
            }
        }
        ClickOk(sheet);
    });
    // The last value taken for each edit is the one kept.
    EXPECT_EQ(m_ctx.settings.PingResp, 2000);
    EXPECT_EQ(m_ctx.settings.QueryResp, 100);
    EXPECT_EQ(m_ctx.settings.NbrPings, 1);
    EXPECT_EQ(m_ctx.settings.MaxProbes, 1);
    EXPECT_EQ(m_ctx.settings.SendRate, 20000);
    EXPECT_EQ(AppProfile().GetInt("Varn Ping", "MaxProbes", -1), 1);
    EXPECT_EQ(AppProfile().GetInt("Varn Ping", "SendRate", -1), 20000);
}

// The limits come from the loader's own key table, not from numbers repeated here, so a range
// changed there but not in the page, or the other way round, fails this test.
TEST_F(ConfigureTest, EveryRangedEditRefusesWhatTheLoaderRefuses) {
    struct Edit {
        const char* key;
        const char* tab;
        int id;
        const char* field; // the name that the warning starts with
    };
    const Edit edits[] = {
        {"TimeOuts", "Filtering", 1016, "Timeout limit: "},
        {"NbrPings", "Ping", 1017, ""},
        {"PingResp", "Ping", 1003, ""},
        {"QueryResp", "Ping", 1004, ""},
        {"MaxProbes", "Ping", 1005, ""},
        {"SendRate", "Ping", 1006, ""},
    };
    // The timeout filter is on, so its limit is checked.
    m_profile->Write("[Varn Filtering]\nServTime=1\nTimeOuts=5\n");
    Configure([&](CConfigSheet* sheet) {
        for (const Edit& e : edits) {
            // Found by key name without its section, so these names must be unique in the table;
            // the loop does not stop at a hit, and a later entry of the same name would win.
            const SettingKey* key = nullptr;
            for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
                if (std::strcmp(kSettingKeys[i].key, e.key) == 0)
                    key = &kSettingKeys[i];
            }
            ASSERT_NE(key, nullptr) << e.key;
            ClickTab(sheet, e.tab);
            auto* page = qobject_cast<CSheetPage*>(sheet->TabControl()->currentWidget());
            ASSERT_NE(page, nullptr);
            // Makes sure the page did change, as the same id can belong to different controls on
            // different pages; 1026, for one, is used on both Varn and Quake.
            ASSERT_EQ(page->Caption(), QLatin1String(e.tab)) << e.key;
            QLineEdit* edit = page->Edit(e.id);
            // Built in the form Messages returns, with the closing "|", so the comparison also
            // rules out a second warning.
            char message[96];
            FormatText(message, sizeof message, "%sPlease enter an integer between %d and %d.|",
                       e.field, key->range.nMin, key->range.nMax);
            // Worked out as long long so that stepping past a bound cannot overflow an int. For
            // TimeOuts, with its range of 1 to 100, the values are 0 and 101.
            const long long outside[] = {static_cast<long long>(key->range.nMin) - 1,
                                         static_cast<long long>(key->range.nMax) + 1};
            for (long long value : outside) {
                ClearMessageBoxHistory();
                Retype(edit, std::to_string(value).c_str());
                ClickTab(sheet, "Quake");
                EXPECT_EQ(sheet->GetActivePage(), page) << e.key << "=" << value;
                EXPECT_EQ(Messages(), message) << e.key << "=" << value;
            }
            // The bounds themselves are accepted. This loop also leaves a valid number in the
            // edit, so the page can be left when the next edit's turn comes.
            for (int value : {key->range.nMin, key->range.nMax}) {
                ClearMessageBoxHistory();
                Retype(edit, std::to_string(value).c_str());
                ClickTab(sheet, "Quake");
                EXPECT_EQ(sheet->GetActivePage(), &sheet->m_gamePage) << e.key << "=" << value;
                EXPECT_EQ(Messages(), "") << e.key << "=" << value;
                ClickTab(sheet, e.tab);
            }
        }
        ClickOk(sheet);
    });
}

TEST_F(ConfigureTest, ValuesEditedOutOfRangeWhileRunningNeverReachTheRecord) {
    // There is no Load after this, so the bad values can reach the record only through the sheet.
    m_profile->Write("[Varn Ping]\nQueryResp=2147483647\nMaxProbes=0\nSendRate=7\n"
                     "[Varn Sources]\nVornak=5\n[Varn]\nAutoStart=-1\n");
    // The Ping page is never shown, so its checks never run.
    Configure([](CConfigSheet* sheet) { ClickOk(sheet); });
    EXPECT_EQ(Messages(), "");
    // A value out of range is replaced by the default, not moved to the nearest bound: 2147483647
    // becomes 800, although the Ping page accepts up to 2000.
    EXPECT_EQ(m_ctx.settings.QueryResp, 800);
    EXPECT_EQ(m_ctx.settings.MaxProbes, 200);
    EXPECT_EQ(m_ctx.settings.SendRate, 5000);
    EXPECT_EQ(m_ctx.settings.Vornak, 1);
    EXPECT_EQ(m_ctx.settings.AutoStart, 0);
    // OK writes the corrected value back, so the bad one does not stay in the file.
    EXPECT_EQ(AppProfile().GetInt("Varn Ping", "QueryResp", -1), 800);
    // Shown, the page holds the record's value too.
    m_profile->Write("[Varn Ping]\nPingResp=50\n");
    Configure([](CConfigSheet* sheet) {
        ClickTab(sheet, "Ping");
        EXPECT_EQ(sheet->m_pingPage.Edit(1003)->text(), "800");
        QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    });
}

TEST_F(ConfigureTest, QuotedCommandLinesComeBackAsTyped) {
    // Each family's client, each typed differently, so that no two fields
    // share a setting.
    struct Line {
        int id;
        const char* typed;
        // A pointer to the member, so that each line names the buffer its text must end up in.
        char (Settings::*pText)[256];
    };
    // Between them the lines have double quotes, single quotes and escaped quotes inside a quoted
    // word, the places where splitting and joining a command line again would alter the text.
    const Line lines[] = {
        {1018, "\"fake q.sh\" -arg \"two words\"", &Settings::CmdLine},
        {1026, "'qw client' +set a b", &Settings::QWCmdLine},
        {1027, "\"dp \\\"x\\\"\" -basedir '/my q'", &Settings::DPCmdLine},
    };
    Configure([&](CConfigSheet* sheet) {
        ClickTab(sheet, "Quake");
        for (const Line& l : lines)
            Retype(sheet->m_gamePage.Edit(l.id), l.typed);
        ClickOk(sheet);
    });
    for (const Line& l : lines)
        EXPECT_STREQ(m_ctx.settings.*l.pText, l.typed) << l.id;
    // Two more passes through record, profile and edit without typing: a quote or backslash added
    // or lost on each save would show up here.
    for (int round = 0; round < 2; ++round) {
        Configure([&](CConfigSheet* sheet) {
            ClickTab(sheet, "Quake");
            for (const Line& l : lines)
                EXPECT_EQ(sheet->m_gamePage.Edit(l.id)->text(), QLatin1String(l.typed))
                    << round << " " << l.id;
            ClickOk(sheet);
        });
        for (const Line& l : lines)
            EXPECT_STREQ(m_ctx.settings.*l.pText, l.typed) << round << " " << l.id;
    }
}

TEST_F(ConfigureTest, OkReportsAProfileThatCannotBeWrittenAndKeepsTheValues) {
    // A plain file where the profile's directory should be: fails for root
    // too.
    const std::string path = m_profile->Path();
    // The path up to its last slash, which is where the file that blocks the directory is put.
    const std::string dir = path.substr(0, path.rfind('/'));
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the sheet tries to save.
    std::ofstream(dir) << "in the way";
    // Added to the server list only, with no row shown, so the count of 1 at the end can come only
    // from the new filtering.
    m_ctx.servers.AddServer("127.0.5.1");
    Configure([](CConfigSheet* sheet) {
        ClickTab(sheet, "Ping");
        Retype(sheet->m_pingPage.Edit(1017), "9");
        ClickOk(sheet);
        EXPECT_FALSE(sheet->isVisible());
    });
    // One box for the whole save, however many keys failed. The assertion also guards the call to
    // front below.
    ASSERT_EQ(MessageBoxHistory().size(), 1u);
    const MessageBoxRecord& box = MessageBoxHistory().front();
    EXPECT_EQ(box.text,
              "The settings could not be saved to " + path + ": " + std::strerror(ENOTDIR) + ".");
    EXPECT_EQ(box.caption, "Error");
    // The failed write does not undo the change; the running program keeps the new value.
    EXPECT_EQ(m_ctx.settings.NbrPings, 9);
    // The list is filtered anew all the same.
    EXPECT_EQ(m_dlg->m_ctlServerList.GetCount(), 1);
}

TEST_F(ConfigureTest, WorkingDirectoryIsStoredWithItsTrailingSeparator) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Exactly one slash ends the stored text: it is added where it is missing and not doubled
    // where it was typed. An empty field therefore becomes "/".
    const Case cases[] = {
        {"/games/quake", "/games/quake/"},
        {"/games/quake/", "/games/quake/"},
        {"", "/"},
        {"rel dir", "rel dir/"},
    };
    for (const Case& c : cases) {
        Configure([&](CConfigSheet* sheet) {
            ClickTab(sheet, "Quake");
            Retype(sheet->m_gamePage.Edit(1002), c.typed);
            ClickOk(sheet);
            EXPECT_FALSE(sheet->isVisible());
        });
        EXPECT_STREQ(m_ctx.settings.WorkDir, c.stored) << c.typed;
        EXPECT_EQ(AppProfile().GetString("Varn Quake", "WorkDir", kMissing), c.stored) << c.typed;
    }
}

TEST_F(ConfigureTest, ProfileChangedWhileRunningShowsInTheSheetAndOkAdoptsIt) {
    ASSERT_EQ(m_ctx.settings.NbrPings, 4);
    // Written without a Load, as if another program had changed the file. MapStart and MapName
    // belong to a page that the steps never open, so OK has to adopt them without it.
    m_profile->Write("[Varn Ping]\nNbrPings=7\n"
                     "[Varn]\nAutoSave=1\n"
                     "[Varn Filtering]\nMapStart=1\nMapName=dm\n"
                     "[Varn Sources]\nUserHttp2=http://127.0.5.9/list.html\n");
    // The record still holds what it loaded; only the sheet reads again.
    ASSERT_EQ(m_ctx.settings.NbrPings, 4);

    Configure([](CConfigSheet* sheet) {
        EXPECT_TRUE(sheet->m_programPage.CheckBox(1027)->isChecked());
        ClickTab(sheet, "Ping");
        EXPECT_EQ(sheet->m_pingPage.Edit(1017)->text(), "7");
        ClickTab(sheet, "Server Source");
        EXPECT_EQ(sheet->m_sourcesPage.Edit(1003)->text(), "http://127.0.5.9/list.html");
        ClickOk(sheet);
    });
    EXPECT_EQ(m_ctx.settings.NbrPings, 7);
    EXPECT_EQ(m_ctx.settings.AutoSave, 1);
    EXPECT_EQ(m_ctx.settings.MapStart, 1);
    EXPECT_STREQ(m_ctx.settings.MapName, "dm"); // its page was never shown
    EXPECT_STREQ(m_ctx.settings.UserHttp2, "http://127.0.5.9/list.html");
    // Keys the file lacked came from the record.
    EXPECT_EQ(m_ctx.settings.PingResp, 800);
    EXPECT_EQ(m_ctx.settings.QScript, 1);
}

TEST_F(ConfigureTest, OverlongTextsOfPagesNeverShownAreCutToTheirFields) {
    // The address has 17 characters before the 300 that follow, 317 in all, of which the field
    // keeps 255.
    const std::string url = "http://127.0.5.9/" + std::string(300, 'u');
    const std::string dir = "/" + std::string(300, 'd');
    m_profile->Write("[Varn Sources]\nUserHttp3=" + url +
                     "\n[Varn Filtering]\nMapName=e1m1x\n"
                     "[Varn Quake]\nDisConK=QWER\nWorkDir=" +
                     dir + "\n");
    Configure([](CConfigSheet* sheet) { ClickOk(sheet); });

    EXPECT_EQ(std::string(m_ctx.settings.UserHttp3), url.substr(0, 255));
    // MapName keeps three characters, so "e1m1x" is cut to "e1m"; DisConK does the same with
    // "QWER".
    EXPECT_STREQ(m_ctx.settings.MapName, "e1m");
    EXPECT_STREQ(m_ctx.settings.DisConK, "QWE");
    // Cut, yet still a directory.
    EXPECT_EQ(std::string(m_ctx.settings.WorkDir), dir.substr(0, 254) + "/");
}

TEST_F(ConfigureTest, EditsTakeNoMoreThanTheirLimits) {
    m_profile->Write("[Varn Filtering]\nTimeOuts=5\n");
    struct Case {
        const char* tab;
        int id;
        int limit;
    };
    // These limits belong to the edits and can be tighter than the record's. The edit for DisConK
    // takes one character, while the record keeps three from a profile, as the test above shows.
    const Case cases[] = {
        {"Server Source", 1001, 128}, {"Server Source", 1002, 128}, {"Server Source", 1003, 128},
        {"Server Source", 1004, 128}, {"Quake", 1018, 128},         {"Quake", 1002, 128},
        {"Quake", 1025, 1},           {"Quake", 1026, 128},         {"Quake", 1027, 128},
        {"Filtering", 1037, 3},
    };
    Configure([&](CConfigSheet* sheet) {
        for (const Case& c : cases) {
            ClickTab(sheet, c.tab);
            auto* page = qobject_cast<CSheetPage*>(sheet->TabControl()->currentWidget());
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->Caption(), QLatin1String(c.tab));
            QLineEdit* edit = page->Edit(c.id);
            ASSERT_NE(edit, nullptr) << c.tab << " " << c.id;
            // Five characters too many are typed, 133 for a limit of 128, and the edit must drop
            // the surplus.
            Retype(edit, std::string(static_cast<std::size_t>(c.limit) + 5, 'k').c_str());
            EXPECT_EQ(edit->text().size(), c.limit) << c.tab << " " << c.id;
        }
        ClickOk(sheet);
    });
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(std::string(m_ctx.settings.UserFing), std::string(128, 'k'));
    // The separator is added after the edit's limit has been applied, so the stored directory is
    // 129 characters long.
    EXPECT_EQ(std::string(m_ctx.settings.WorkDir), std::string(128, 'k') + "/");
    EXPECT_STREQ(m_ctx.settings.DisConK, "k");
    EXPECT_STREQ(m_ctx.settings.MapName, "kkk");
}

TEST_F(ConfigureTest, OkWritesEveryKeyAndRefiltersTheListFromMemory) {
    const char* addresses[] = {"127.0.5.1", "127.0.5.2", "127.0.5.3"};
    for (const char* a : addresses)
        m_ctx.servers.AddServer(a);
    // This one server counts as silent, which is what the filter ticked below hides.
    m_ctx.servers.FindServer("127.0.5.2")->m_bNoResponse = 1;
    // The visible list is emptied, so the rows counted at the end must have been put there by OK.
    m_dlg->m_ctlServerList.ResetContent();
    // A stopped command leaves the flag set; Configure starts afresh.
    m_ctx.bStop = 1;

    Configure([](CConfigSheet* sheet) {
        ClickTab(sheet, "Filtering");
        QTest::mouseClick(sheet->m_filteringPage.CheckBox(1008), Qt::LeftButton);
        // The timeout filter stays unticked, yet its limit is still kept and written.
        Retype(sheet->m_filteringPage.Edit(1016), "5");
        ClickOk(sheet);
    });

    const CProfile& profile = AppProfile();
    // kMissing as the fallback makes an absent key differ from one stored with an empty text,
    // which counts as written.
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        EXPECT_NE(profile.GetString(k.section, k.key, kMissing), kMissing) << k.key;
    }
    EXPECT_EQ(profile.GetInt("Varn Filtering", "ServDown", -1), 1);
    EXPECT_EQ(profile.GetInt("Varn Filtering", "TimeOuts", -1), 5);

    // The silent server is filtered out; nothing was probed.
    const int shown = std::size(addresses) - 1;
    EXPECT_EQ(m_dlg->m_ctlServerList.GetCount(), shown);
    char expected[256];
    // Made by the same function as the program's text, from 3 servers and 2 shown, so the test
    // depends on the totals and not on their wording.
    FormatListTotals(expected, sizeof expected, static_cast<int>(std::size(addresses)), shown);
    EXPECT_EQ(Status(), expected);
    for (const char* a : addresses)
        EXPECT_EQ(m_ctx.servers.FindServer(a)->m_nPing, 9999) << a;
}

TEST_F(ConfigureTest, SheetOpensOnVarnWithItsTabsButtonsAndSourceCaptions) {
    Configure([](CConfigSheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Varn Settings");
        QTabWidget* tabs = sheet->TabControl();
        QStringList labels;
        for (int i = 0; i < tabs->count(); ++i)
            labels << tabs->tabText(i);
        EXPECT_EQ(labels.join(QLatin1Char(',')),
                  "Varn,Server Source,Filtering,Quake,Ping,Masters,People");
        EXPECT_EQ(tabs->currentIndex(), 0);
        QStringList buttons;
        // This finds push buttons at any depth, so one added to any page would lengthen the list
        // and fail the comparison.
        for (QPushButton* b : sheet->findChildren<QPushButton*>())
            buttons << b->text();
        EXPECT_EQ(buttons.join(QLatin1Char(',')), "OK,Cancel");
        EXPECT_TRUE(sheet->OkButton()->isDefault());

        ClickTab(sheet, "Server Source");
        const CSourcesPage& p = sheet->m_sourcesPage;
        EXPECT_EQ(p.CheckBox(1010)->text(), "Finger Servers@vornak.invalid");
        EXPECT_EQ(p.CheckBox(1009)->text(), "http://ebrisk.invalid/servers.html");
        EXPECT_EQ(p.CheckBox(1028)->text(), "Finger quake@oskrel.invalid");
        EXPECT_EQ(p.CheckBox(1029)->text(), "http://tepik.invalid/quake/index.byname.html");
        EXPECT_TRUE(p.CheckBox(1010)->isChecked());
        // The four built-in lists are told as gone, each beside its switch.
        int nGone = 0;
        // Counts by the exact text over all labels of the page, so a reworded notice is no longer
        // counted.
        for (const QLabel* label : p.findChildren<QLabel*>())
            nGone += label->text() == QStringLiteral("(no longer online)") ? 1 : 0;
        EXPECT_EQ(nGone, 4);
        EXPECT_EQ(p.CheckBox(1010)->toolTip(), QStringLiteral("Vornak's List: no longer online"));
        EXPECT_EQ(p.Edit(1002)->text(), QLatin1String(kDefaultUserHttp1));
        QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    });
}

TEST_F(ConfigureTest, TabKeyWalksEachPageInTemplateOrder) {
    // The ids are the numbers that the controls carry as object names, listed in the order Tab
    // should reach them.
    struct Page {
        const char* tab;
        std::vector<int> order;
    };
    const Page pages[] = {
        {"Varn", {1023, 1026, 1027, 1034, 1035}},
        {"Server Source", {1010, 1009, 1028, 1029, 1030, 1031, 1032, 1033, 1001, 1002, 1003, 1004}},
        {"Filtering", {1008, 1011, 1012, 1013, 1014, 1016, 1036, 1037}},
        {"Quake", {1018, 1002, 1024, 1025, 1020, 1026, 1027}},
        {"Ping", {1017, 1003, 1004, 1005, 1006}},
    };
    m_profile->Write("[Varn Filtering]\nTimeOuts=5\n");
    Configure([&](CConfigSheet* sheet) {
        for (const Page& p : pages) {
            ClickTab(sheet, p.tab);
            auto* page = qobject_cast<CSheetPage*>(sheet->TabControl()->currentWidget());
            ASSERT_NE(page, nullptr);
            std::vector<int> walked;
            // The walk starts at the first id expected, not at whatever has the focus.
            QWidget* w = page->GetDlgItem(p.order.front());
            // The focus chain is a ring and has no end to run into, so the walk stops once it has
            // as many ids as the list, or after 100 widgets if it cannot find them. Controls that
            // follow the last one listed are not looked at.
            for (std::size_t n = 0; w && n < 100 && walked.size() < p.order.size(); ++n) {
                // The chain also passes through labels, inner parts of controls and widgets of
                // other pages; only direct children of this page that accept Tab count.
                if (w->parentWidget() == page && w->focusPolicy() & Qt::TabFocus)
                    walked.push_back(w->objectName().toInt());
                w = w->nextInFocusChain();
            }
            EXPECT_EQ(walked, p.order) << p.tab;
        }
        ClickOk(sheet);
    });
}
