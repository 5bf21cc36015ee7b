// The address dialog: four digit fields joined with dots, and the Add
// command that hands the text on.
#include "app/Globals.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {
// Runs the dialog with the steps; returns its result.
int RunDialog(CAddressDlg& dlg, std::function<void(CAddressDlg*)> steps) {
    ModalDriver driver = WhenModal([&dlg, steps](QWidget* w) {
        ASSERT_EQ(w, &dlg);
        steps(&dlg);
    });
    const int result = dlg.DoModal();
    EXPECT_TRUE(driver.Opened());
    return result;
}

std::string Joined(const CAddressDlg& dlg) {
    char buffer[20];
    dlg.GetAddress(buffer, sizeof buffer);
    return buffer;
}
} // namespace

TEST(AddressDlg, FourTypedNumbersJoinWithDots) {
    struct Case {
        const char* fields[4];
        const char* joined;
    };
    const Case cases[] = {
        {{"192", "0", "2", "10"}, "192.0.2.10"},
        {{"", "", "", ""}, "..."},
        {{"999", "1", "", "07"}, "999.1..07"}, // the dialog checks no numbers
        {{"255", "255", "255", "255"}, "255.255.255.255"},
    };
    for (const Case& c : cases) {
        CAddressDlg dlg;
        const int result = RunDialog(dlg, [&](CAddressDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Enter IP Address");
            for (int i = 0; i < 4; ++i)
                QTest::keyClicks(d->Field(i), QString::fromLatin1(c.fields[i]));
            QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        });
        EXPECT_EQ(result, IDOK) << c.joined;
        EXPECT_EQ(Joined(dlg), c.joined);
    }
}

TEST(AddressDlg, FieldsTakeAtMostThreeDigitsAndNoLetters) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"1a2b3c4d", "123"}, {"abc", ""}, {"12345", "123"}, {" 7.", "7"}, {"-1", "1"},
    };
    CAddressDlg dlg;
    RunDialog(dlg, [&](CAddressDlg* d) {
        for (int i = 0; i < 4; ++i) {
            for (const Case& c : cases) {
                d->Field(i)->clear();
                QTest::keyClicks(d->Field(i), QString::fromLatin1(c.typed));
                EXPECT_EQ(d->Field(i)->text(), c.kept) << "field " << i << ": " << c.typed;
            }
        }
        d->reject();
    });
}

TEST(AddressDlg, EnterAtOnceConfirmsSinceTheFocusStartsOnOk) {
    CAddressDlg dlg;
    const int result = RunDialog(dlg, [](CAddressDlg* d) {
        ASSERT_EQ(d->focusWidget(), d->OkButton());
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Joined(dlg), "...");
}

TEST(AddressDlg, EscapeAndCancelEndWithCancel) {
    for (const bool bEscape : {true, false}) {
        CAddressDlg dlg;
        const int result = RunDialog(dlg, [bEscape](CAddressDlg* d) {
            QTest::keyClicks(d->Field(0), QStringLiteral("10"));
            if (bEscape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cancel")),
                                  Qt::LeftButton);
        });
        EXPECT_EQ(result, IDCANCEL) << (bEscape ? "Escape" : "Cancel");
    }
}

class AddCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        m_dlg = std::make_unique<CBrowserDlg>();
        m_dlg->OnInitDialog();
        // Nothing answers on this address; a short wait keeps the test quick.
        g_Settings.QueryResp = 100;
    }
    void TearDown() override {
        m_dlg.reset();
        ResetProgramState();
    }
    std::string Status() const {
        char text[256];
        m_dlg->m_ctlStatus.GetWindowText(text, sizeof text);
        return text;
    }
    // Runs Add with the four fields typed and the dialog ended as asked.
    void Add(const char* const fields[4], bool bOk) {
        ModalDriver driver = WhenModal([fields, bOk](QWidget* w) {
            auto* d = qobject_cast<CAddressDlg*>(w);
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < 4; ++i)
                QTest::keyClicks(d->Field(i), QString::fromLatin1(fields[i]));
            if (bOk)
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            else
                d->reject();
        });
        m_dlg->OnAdd();
        EXPECT_TRUE(driver.Opened());
    }
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(AddCommandTest, OkHandsTheJoinedAddressToAdd) {
    const char* fields[4] = {"127", "0", "5", "20"};
    Add(fields, true);
    ASSERT_NE(g_ServerList.FindServer("127.0.5.20"), nullptr);
    EXPECT_EQ(g_ServerList.GetCount(), 1);
    // No filter is on, so the silent server's line is shown.
    ASSERT_EQ(m_dlg->m_ctlServerList.GetCount(), 1);
    char line[256];
    m_dlg->m_ctlServerList.GetText(0, line);
    EXPECT_NE(std::string(line).find("127.0.5.20"), std::string::npos) << line;
}

TEST_F(AddCommandTest, CancelAddsNothingAndLeavesTheStatus) {
    const std::string before = Status();
    const char* fields[4] = {"127", "0", "5", "21"};
    Add(fields, false);
    EXPECT_EQ(g_ServerList.GetCount(), 0);
    EXPECT_EQ(m_dlg->m_ctlServerList.GetCount(), 0);
    EXPECT_EQ(Status(), before);
    EXPECT_TRUE(MessageBoxHistory().empty());
}
