// Every dialog control readable and inside its window, checked on the real
// widgets; the rendered windows are kept in shots/ beside the test program
// (the build tree) for a look.
#include "app/Context.h"
#include "app/Settings.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/ScreenRerun.h"
#include "ui/AboutDlg.h"
#include "ui/AddressDlg.h"
#include "ui/ConfigSheet.h"
#include "ui/SettingsSheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Opens the settings sheet and two small dialogs on the real widgets, saves a picture of each,
// then measures control geometry against the text it has to hold. Pictures are taken before the
// measuring, so a failed check still leaves an image to look at. The sheet tests reset the program
// state and open a ScopedProfile before the settings are copied into the sheet. The tab strip has
// its own test, which the last test runs again through RerunOnScreen at other screen sizes and
// scales, skipping itself inside such a rerun.
void SaveShot(QWidget* window, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    // The result goes unchecked because a folder that could not be made shows up as a failed save
    // on the next line.
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Names a control in failure messages. Check boxes and push buttons are both QAbstractButton; an
// edit falls through to its object name, which is empty unless somebody set one.
QString Describe(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return w->objectName();
}

// Each control lies inside the area, shows its whole caption, and covers no
// other control.
void ExpectReadable(QWidget* area, const QString& where) {
    // Direct children only, because geometry() is relative to the parent and so compares with
    // area->rect() for them alone.
    const QList<QWidget*> controls = area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // An empty list would let the loop pass without checking anything. The assertion leaves this
    // helper only; the calling test goes on.
    ASSERT_FALSE(controls.isEmpty()) << where.toStdString();
    for (QWidget* c : controls) {
        const std::string what = (where + QStringLiteral(": ") + Describe(c)).toStdString();
        EXPECT_TRUE(area->rect().contains(c->geometry())) << what << " lies outside";
        // The size hint of a check box counts its indicator as well as the caption.
        if (qobject_cast<QCheckBox*>(c) || qobject_cast<QLabel*>(c)) {
            EXPECT_LE(c->sizeHint().width(), c->width()) << what << " is cut off";
        }
        if (auto* button = qobject_cast<QPushButton*>(c)) {
            // The ampersand marks the shortcut letter and is not drawn, so it must not count
            // towards the width. The 8 pixels leave room for the frame: a button 80 wide may carry
            // text up to 72 wide.
            const QString text = button->text().remove(QLatin1Char('&'));
            EXPECT_LE(button->fontMetrics().horizontalAdvance(text) + 8, button->width())
                << what << " is cut off";
        }
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            EXPECT_GE(edit->height(), edit->fontMetrics().height()) << what << " is too low";
            const int room = edit->contentsRect().width();
            // Four digits must fit, or fewer where the edit accepts fewer: a maximum length of 3
            // gives "000", the default length gives "0000".
            const QString sample(edit->maxLength() < 4 ? edit->maxLength() : 4, QLatin1Char('0'));
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(sample), room)
                << what << " cannot show " << sample.toStdString();
        }
        // Every pair comes up twice, once from each side, so one overlap is reported under both
        // names.
        for (QWidget* other : controls) {
            // Borders may overlap, as the templates' stacked edits do; text may
            // not, so a quarter of either control stays clear.
            const QRect both = other->geometry().intersected(c->geometry());
            // For heights 20 and 14 the slack is 14 / 4 = 3, so a shared strip 3 high passes and
            // one 4 high fails if it is also wider than 3.
            const int slack = qMin(c->height(), other->height()) / 4;
            if (other != c && both.width() > slack && both.height() > slack) {
                ADD_FAILURE() << what << " overlaps " << Describe(other).toStdString();
            }
        }
    }
}
} // namespace

TEST(SheetLayout, EveryPageShowsAllItsControlsWhole) {
    CVarnContext ctx;
    ResetProgramState(ctx);
    ScopedProfile profile;
    CConfigSheet sheet;
    SettingsToSheet(ctx.settings, sheet);
    sheet.m_filteringPage.TimeOuts = 5; // so that the pass may leave the page
    sheet.show();
    QTabWidget* tabs = sheet.TabControl();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // If a page refused to be left, the index would stay behind and a page that is not on
        // screen would be measured.
        ASSERT_EQ(tabs->currentIndex(), i);
        auto* page = qobject_cast<CSheetPage*>(tabs->widget(i));
        ASSERT_NE(page, nullptr);
        SaveShot(&sheet, QStringLiteral("sheet-%1-%2")
                             .arg(i)
                             .arg(page->Caption())
                             .replace(QLatin1Char(' '), QLatin1Char('_')));
        ExpectReadable(page, page->Caption());
    }
    sheet.reject();
}

TEST(SheetLayout, SmallDialogsShowAllTheirControlsWhole) {
    CAddressDlg address;
    address.show();
    SaveShot(&address, QStringLiteral("address"));
    ExpectReadable(&address, QStringLiteral("Enter IP Address"));
    address.reject();

    CAboutDlg about;
    about.show();
    SaveShot(&about, QStringLiteral("about"));
    ExpectReadable(&about, QStringLiteral("About Varn"));
    about.reject();
}

namespace {
// The sheet opened with its first page.
std::unique_ptr<CConfigSheet> OpenSheet(Settings& settings) {
    // The sheet has no parent widget, so the returned pointer owns it. Settings go in before
    // show().
    auto sheet = std::make_unique<CConfigSheet>();
    SettingsToSheet(settings, *sheet);
    sheet->show();
    return sheet;
}
} // namespace

TEST(SheetTabs, EveryTabShowsWholeWithoutScrollArrowsAndTheSheetFitsTheScreen) {
    CVarnContext ctx;
    ResetProgramState(ctx);
    ScopedProfile profile;
    const std::unique_ptr<CConfigSheet> sheet = OpenSheet(ctx.settings);
    QTabWidget* tabs = sheet->TabControl();
    QTabBar* bar = tabs->tabBar();
    // The loop below runs over the bar's own count, so a lost tab would go unnoticed without this
    // fixed number.
    ASSERT_EQ(bar->count(), 7);
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).toStdString());
        // tabRect() is in the bar's coordinates; a tab scrolled out of view reaches past the bar's
        // rectangle.
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "beyond the bar's edge";
        EXPECT_GE(bar->tabRect(i).width(),
                  bar->fontMetrics().horizontalAdvance(bar->tabText(i).remove(QLatin1Char('&'))))
            << "its caption is cut";
        // Moves the corner into the sheet's coordinates first, as the bar may itself sit partly
        // outside the sheet.
        EXPECT_TRUE(sheet->rect().contains(bar->mapTo(sheet.get(), bar->tabRect(i).topLeft())));
    }
    // Qt's tab bar keeps its scroll buttons as hidden children while the tabs fit, so finding them
    // is no failure; seeing them is.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible()) << "a scroll arrow shows";
    // The available area leaves out panels and docks, and the frame counts the title bar. Only
    // sizes are compared, not positions.
    const QRect screen = sheet->screen()->availableGeometry();
    EXPECT_LE(sheet->frameGeometry().width(), screen.width());
    EXPECT_LE(sheet->frameGeometry().height(), screen.height());
    sheet->reject();
}

TEST(SheetTabsScale, EveryTabShowsOnScreensAndScalesOfThePlay) {
    if (InScreenRerun())
        GTEST_SKIP() << "the rerun itself";
    struct Case {
        int width;
        int height;
        double scale;
    };
    for (const Case c : {Case{1600, 1000, 1.0}, Case{1600, 1000, 1.5}, Case{1920, 1080, 2.0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.scale));
        // The dot in the filter is literal, so SheetTabs.* selects the tab test and not
        // SheetTabsScale.
        const ScreenRun run =
            RerunOnScreen(QStringLiteral("SheetTabs.*"), c.width, c.height, c.scale);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
}
