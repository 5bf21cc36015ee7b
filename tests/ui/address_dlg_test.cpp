// The address dialog: four digit fields joined with dots or one text with a
// host name or an IPv6 address, and the Add command that hands the text on.
#include "app/CommandGuard.h"
#include "app/Context.h"
#include "app/LineRecord.h"
#include "app/Settings.h"
#include "platform/os/MessageBox.h"
#include "servers/ServerList.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/sheet_modal_driver.h"
#include "ui/AddressDlg.h"
#include "ui/BrowserDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {
// The test's own loopback address n.
const char* H(int n) {
    return TestHostText(n);
}
} // namespace

namespace {
// Runs the dialog with the steps; returns its result.
Answer RunDialog(CAddressDlg& dlg, std::function<void(CAddressDlg*)> steps) {
    // The driver has to be armed before DoModal, which does not return until the dialog ends. The
    // steps then run inside that modal loop, so they must close the dialog themselves.
    ModalDriver driver = WhenModal([&dlg, steps](QWidget* w) {
        ASSERT_EQ(w, &dlg);
        steps(&dlg);
    });
    const Answer result = dlg.DoModal();
    // Had the dialog never opened, none of the expectations in the steps would have run and the
    // test would pass on nothing.
    EXPECT_TRUE(driver.Opened());
    return result;
}

std::string Joined(const CAddressDlg& dlg) {
    char buffer[20];
    dlg.GetAddress(buffer, sizeof buffer);
    return buffer;
}
} // namespace

// Each case fills the five fields key by key and presses Enter in the fourth. A whole address must
// end the dialog with Ok, anything else must leave it open.
TEST(AddressDlg, TypedNumbersJoinWithDotsAndOkWaitsForAWholeAddress) {
    struct Case {
        const char* fields[5]; // the four numbers and the port
        bool bComplete;
        const char* joined;
        int port;
    };
    // An untouched field is an empty string, not null, since the trace below joins all five into a
    // std::string. A blank port stands for 26000. The null in joined is never read, because the
    // incomplete cases skip that check.
    const Case cases[] = {
        {{"192", "0", "2", "10", ""}, true, "192.0.2.10", 26000},
        {{"255", "255", "255", "255", "27500"}, true, "255.255.255.255", 27500},
        {{"0", "0", "0", "0", "1"}, true, "0.0.0.0", 1},
        {{"10", "0", "0", "1", "65535"}, true, "10.0.0.1", 65535},
        {{"", "", "", "", ""}, false, nullptr, 0},
        {{"10", "0", "", "1", ""}, false, nullptr, 0},   // a part missing
        {{"256", "1", "1", "1", ""}, false, nullptr, 0}, // above 255
        {{"999", "1", "1", "1", ""}, false, nullptr, 0},
        {{"10", "07", "0", "1", ""}, false, nullptr, 0}, // a leading zero
        {{"10", "0", "0", "1", "0"}, false, nullptr, 0}, // no port 0
        {{"10", "0", "0", "1", "65536"}, false, nullptr, 0},
        {{"10", "0", "0", "1", "080"}, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields[0]) + "." + c.fields[1] + "." + c.fields[2] + "." +
                     c.fields[3] + ":" + c.fields[4]);
        // A new dialog for each case, so that no digits are left over from the one before.
        CAddressDlg dlg;
        const Answer result = RunDialog(dlg, [&](CAddressDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Enter IP Address");
            for (int i = 0; i < 5; ++i)
                QTest::keyClicks(d->Field(i), QString::fromLatin1(c.fields[i]));
            EXPECT_EQ(d->OkButton()->isEnabled(), c.bComplete);
            // Enter reaches the default button even while it is disabled.
            QTest::keyClick(d->Field(3), Qt::Key_Return);
            // Still visible means Enter was not taken. The dialog must then be rejected here, or
            // DoModal would never return. For an incomplete address this is the expected way out,
            // and it gives the Cancel checked below.
            if (d->isVisible()) {
                EXPECT_FALSE(c.bComplete) << "Enter did not confirm a whole address";
                d->reject();
            }
        });
        EXPECT_EQ(result, c.bComplete ? Answer::Ok : Answer::Cancel);
        if (c.bComplete) {
            EXPECT_EQ(Joined(dlg), c.joined);
            EXPECT_EQ(dlg.GetPort(), c.port);
        }
    }
}

TEST(AddressDlg, FieldsTakeAtMostThreeDigitsAndNoLetters) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Refused characters are dropped one by one and the rest of the text still counts: "1a2b3c4d"
    // loses its letters to leave 1234, and the fourth digit no longer fits, so 123 stays.
    const Case cases[] = {
        {"1a2b3c4d", "123"}, {"abc", ""}, {"12345", "123"}, {" 7.", "7"}, {"-1", "1"},
    };
    CAddressDlg dlg;
    RunDialog(dlg, [&](CAddressDlg* d) {
        for (int i = 0; i < 4; ++i) {
            for (const Case& c : cases) {
                // One dialog serves all the cases, so the field is emptied first; with three
                // digits left in it, it would take no more.
                d->Field(i)->clear();
                QTest::keyClicks(d->Field(i), QString::fromLatin1(c.typed));
                EXPECT_EQ(d->Field(i)->text(), c.kept) << "field " << i << ": " << c.typed;
            }
        }
        // Only the field texts matter here; the reject just ends the modal loop, and the result is
        // ignored.
        d->reject();
    });
}

// Typed into the first field as one text: each dot moves on, a colon goes to
// the port, so the whole address lands in its fields.
TEST(AddressDlg, ADotMovesToTheNextFieldAndAWholeAddressFillsThemAll) {
    struct Case {
        const char* what;
        bool bPaste;
        const char* text;
        const char* fields[5];
        int focus; // the field that has the focus afterwards
    };
    // The focus value is the number of separators passed: three dots lead from field 0 to field 3,
    // and a colon after them to field 4, the port. "1." has one dot and ends in field 1.
    const Case cases[] = {
        {"typed with dots", false, "127.0.0.2", {"127", "0", "0", "2", ""}, 3},
        {"typed with a port", false, "10.1.2.3:27500", {"10", "1", "2", "3", "27500"}, 4},
        {"pasted", true, "192.0.2.10", {"192", "0", "2", "10", ""}, 3},
        {"pasted with a port", true, "192.0.2.10:26001", {"192", "0", "2", "10", "26001"}, 4},
        {"a dot after each part", false, "1.", {"1", "", "", "", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAddressDlg dlg;
        RunDialog(dlg, [&](CAddressDlg* d) {
            // The typing loop below follows the focus, so a different starting field would shift
            // every part. The assert leaves the steps at once if that happens.
            ASSERT_EQ(d->focusWidget(), d->Field(0)) << "typing starts in the first field";
            if (c.bPaste) {
                // The text goes through the clipboard and Ctrl+V, so the field's own handling of a
                // paste is tested and not just a text set from outside.
                QApplication::clipboard()->setText(QString::fromLatin1(c.text));
                QTest::keyClick(d->Field(0), Qt::Key_V, Qt::ControlModifier);
            } else {
                // Each key goes where the focus has moved to.
                for (const char* p = c.text; *p; ++p)
                    QTest::keyClicks(d->focusWidget(), QString(QLatin1Char(*p)));
            }
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(d->Field(i)->text(), c.fields[i]) << "field " << i;
            EXPECT_EQ(d->focusWidget(), d->Field(c.focus));
            d->reject();
        });
    }
}

TEST(AddressDlg, AnIpv6AddressTypedOrPastedStaysWholeAndOkOnlyWhenValid) {
    struct Case {
        const char* what;
        bool bPaste;
        const char* text;
        const char* port; // typed into the port field afterwards
        bool bOk;
        const char* address; // what GetAddress gives on OK
        int nPort;
    };
    // The port may come from the brackets' suffix or from the port field, and is 26000 with
    // neither. The expected address is the normal form, not the text entered: 2001:DB8:0:0::7
    // comes back in lower case with its zeros folded, and an IPv4-mapped one as plain dotted
    // numbers without brackets.
    const Case cases[] = {
        {"pasted bare", true, "2001:db8::1", "", true, "[2001:db8::1]", 26000},
        {"typed in brackets", false, "[2001:db8::1]", "", true, "[2001:db8::1]", 26000},
        {"pasted in brackets with a port", true, "[2001:DB8:0:0::7]:26001", "", true,
         "[2001:db8::7]", 26001},
        {"typed in brackets, port in its field", false, "[fd00::2]", "27500", true, "[fd00::2]",
         27500},
        {"pasted IPv4-mapped: that IPv4 server", true, "::ffff:192.0.2.9", "", true, "192.0.2.9",
         26000},
        {"a letter that is no hex digit", false, "[2001:db8::g]", "", false, "", 0},
        {"a bracket left open", true, "[2001:db8::1", "", false, "", 0},
        {"three colons in a row", true, "2001:::1", "", false, "", 0},
        {"port 0 in the brackets", true, "[2001:db8::1]:0", "", false, "", 0},
        {"a bad port in its field", false, "[2001:db8::1]", "70000", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAddressDlg dlg;
        const Answer result = RunDialog(dlg, [&](CAddressDlg* d) {
            if (c.bPaste) {
                QApplication::clipboard()->setText(QString::fromLatin1(c.text));
                QTest::keyClick(d->Field(0), Qt::Key_V, Qt::ControlModifier);
            } else {
                // All keys go to the first field itself, not to whichever has the focus, because
                // an IPv6 text has to stay there in one piece.
                QTest::keyClicks(d->Field(0), QString::fromLatin1(c.text));
            }
            // The field shows the text exactly as entered, even when it is invalid or longer than
            // three characters. Only GetAddress gives the normal form.
            EXPECT_EQ(d->Field(0)->text(), c.text);
            // In the case with port 70000 the address alone is valid, so it is the port field that
            // must keep OK disabled.
            if (*c.port)
                QTest::keyClicks(d->Field(4), QString::fromLatin1(c.port));
            EXPECT_EQ(d->OkButton()->isEnabled(), c.bOk);
            if (c.bOk)
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            else
                d->reject();
        });
        EXPECT_EQ(result, c.bOk ? Answer::Ok : Answer::Cancel);
        if (c.bOk) {
            char buffer[kServerTextSize];
            dlg.GetAddress(buffer, sizeof buffer);
            EXPECT_STREQ(buffer, c.address);
            EXPECT_EQ(dlg.GetPort(), c.nPort);
        }
    }
}

TEST(AddressDlg, EscapeAndCancelEndWithCancel) {
    for (const bool bEscape : {true, false}) {
        CAddressDlg dlg;
        const Answer result = RunDialog(dlg, [bEscape](CAddressDlg* d) {
            // Something is entered first, so that the dialog is left with a half-filled address
            // and not just an untouched one.
            QTest::keyClicks(d->Field(0), QStringLiteral("10"));
            if (bEscape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cancel")),
                                  Qt::LeftButton);
        });
        EXPECT_EQ(result, Answer::Cancel) << (bEscape ? "Escape" : "Cancel");
    }
}

// Runs the Add command of a real browser window against a context of its own. The window is never
// shown modally here, so the fixture calls OnInitDialog itself; the address dialog that OnAdd
// opens is the only modal one.
class AddCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(m_ctx);
        m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
        m_dlg->OnInitDialog();
        // Nothing answers on this address; a short wait keeps the test quick.
        m_ctx.settings.QueryResp = 100;
    }
    void TearDown() override {
        // The window was built on m_ctx, so it goes before the state under it is reset.
        m_dlg.reset();
        ResetProgramState(m_ctx);
    }
    std::string Status() const {
        char text[256];
        m_dlg->m_ctlStatus.GetWindowText(text, sizeof text);
        return text;
    }
    // Runs Add with the four fields typed and the dialog ended as asked.
    void Add(const char* const fields[4], bool bOk) {
        // OnAdd returns only after its dialog has ended, so the driver must be waiting before the
        // call.
        ModalDriver driver = WhenModal([fields, bOk](QWidget* w) {
            // OnAdd creates the dialog itself, so the test can reach it only through the widget
            // the driver passes in.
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
    // Declared before m_dlg so that it is destroyed after it; the window refers to this context.
    CVarnContext m_ctx;
    std::unique_ptr<CBrowserDlg> m_dlg;
};

TEST_F(AddCommandTest, OkHandsTheJoinedAddressToAddAndSelectsItsLine) {
    // Lines before and after the new one, one of them selected.
    for (const char* a : {H(1), H(2), H(3)}) {
        // The records and their list lines are made by hand and tied together by the record's id,
        // which is how a line is later traced back to its server.
        m_ctx.servers.AddServer(a);
        CServerInfo* r = m_ctx.servers.FindServer(a);
        const bool bFirst = std::string(a) == H(1);
        r->m_nPing = bFirst ? 10 : 99999;
        m_dlg->m_ctlServerList.AddString(
            (std::string(bFirst ? "  10" : "9999") + "   0 " + a).c_str(), r->m_id);
    }
    // This old selection must be gone after Add; otherwise two lines would be counted as selected
    // below.
    m_dlg->m_ctlServerList.SetSel(0, true);
    // The four parts of the new address, as typed into the four fields.
    const QStringList parts = QString(H(20)).split('.');
    // These arrays own the bytes that the fields point into. Taking constData() from a temporary
    // toLatin1() would leave the pointers dangling before Add types them.
    const QByteArray part[4] = {parts[0].toLatin1(), parts[1].toLatin1(), parts[2].toLatin1(),
                                parts[3].toLatin1()};
    const char* fields[4] = {part[0].constData(), part[1].constData(), part[2].constData(),
                             part[3].constData()};
    Add(fields, true);
    // Must stop the test on failure: with no record for the address, the comparison further down
    // could match null with null.
    ASSERT_NE(m_ctx.servers.FindServer(H(20)), nullptr);
    EXPECT_EQ(m_ctx.servers.GetCount(), 4);
    // No filter is on, so the silent server's line is shown, alone selected.
    ASSERT_EQ(m_dlg->m_ctlServerList.GetCount(), 4);
    const std::vector<int> selected = m_dlg->SelectedLines();
    // An assert, because selected[0] is read from here on.
    ASSERT_EQ(selected.size(), 1u);
    // The new line is identified by its record, so the test does not depend on where the list
    // places it.
    EXPECT_EQ(RecordOfLine(m_ctx.servers, *m_dlg, selected[0]), m_ctx.servers.FindServer(H(20)));
    EXPECT_EQ(m_dlg->CaretLine(), selected[0]);
    char line[256];
    m_dlg->m_ctlServerList.GetText(selected[0], line);
    EXPECT_NE(std::string(line).find(H(20)), std::string::npos) << line;
}

TEST_F(AddCommandTest, CancelAddsNothingAndLeavesTheStatus) {
    const std::string before = Status();
    // A complete address, so that only the Cancel can be the reason why nothing is added.
    const char* fields[4] = {"127", "0", "5", "21"};
    Add(fields, false);
    EXPECT_EQ(m_ctx.servers.GetCount(), 0);
    EXPECT_EQ(m_dlg->m_ctlServerList.GetCount(), 0);
    EXPECT_EQ(Status(), before);
    EXPECT_TRUE(MessageBoxHistory().empty());
}

// A watcher clicks the start button as soon as the command is running, while Add is still inside
// its wait. The command must end early and give the button back in its normal state.
TEST_F(AddCommandTest, AStopWhileAddWaitsEndsItAndLeavesStartUsable) {
    // Nothing answers, and the query would wait longer than the test.
    m_ctx.settings.QueryResp = 5000;
    auto* start = m_dlg->findChild<QPushButton*>(QStringLiteral("start"));
    ASSERT_NE(start, nullptr);
    bool bClicked = false;
    // Start reads Stop while a command runs.
    auto stop = WhenThen([this] { return CommandRunning(m_ctx.commands); },
                         [&] {
                             bClicked = true;
                             start->click();
                         });
    const QStringList parts = QString(H(22)).split('.');
    const QByteArray part[4] = {parts[0].toLatin1(), parts[1].toLatin1(), parts[2].toLatin1(),
                                parts[3].toLatin1()};
    const char* fields[4] = {part[0].constData(), part[1].constData(), part[2].constData(),
                             part[3].constData()};
    const auto begun = std::chrono::steady_clock::now();
    Add(fields, true);
    // Without this, an Add that ended early for some other reason would pass the time check.
    ASSERT_TRUE(bClicked);
    // The limit equals the QueryResp of 5000 set above, so a query that sat out its whole wait
    // would exceed it.
    EXPECT_LT(SecondsSince(begun), 5.0) << "the query's wait was not cut short";
    EXPECT_FALSE(CommandRunning(m_ctx.commands));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(start->text(), QStringLiteral("&Start"));
}

TEST(AddressDlg, AHostNameOrAnIpv6TextIsTakenWholeInsteadOfTheNumbers) {
    struct Case {
        const char* name;
        const char* server;
    };
    // The text is handed on with its port as entered, even the usual 26000, and only the blanks
    // around it are removed.
    const Case cases[] = {
        {"quake.example.net:26000", "quake.example.net:26000"},
        {"[2001:db8::7]:26001", "[2001:db8::7]:26001"},
        {"  localhost  ", "localhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAddressDlg dlg;
        const Answer result = RunDialog(dlg, [&](CAddressDlg* d) {
            // All fields are still empty here, so the name alone is what enables OK.
            EXPECT_FALSE(d->OkButton()->isEnabled());
            QTest::keyClicks(d->NameField(), QString::fromLatin1(c.name));
            EXPECT_TRUE(d->OkButton()->isEnabled());
            QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        });
        EXPECT_EQ(result, Answer::Ok);
        EXPECT_EQ(dlg.ServerText(), c.server);
    }
    // Without a name the numbers are the server, with a port only when not 26000.
    CAddressDlg dlg;
    RunDialog(dlg, [](CAddressDlg* d) {
        // In field order, the port last. The loop runs to kFieldCount, so this list needs a text
        // for each field.
        const char* parts[] = {"10", "0", "0", "1", "27500"};
        for (int i = 0; i < CAddressDlg::kFieldCount; ++i)
            QTest::keyClicks(d->Field(i), QString::fromLatin1(parts[i]));
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.ServerText(), "10.0.0.1:27500");
}
