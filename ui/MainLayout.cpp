#include "ui/MainLayout.h"

#include "platform/qt/DialogUnits.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The window's smallest size: room for the address column's "a.b.c.d:port"
// beside the other columns at their widths.
constexpr int kWindowWidth = 317;
constexpr int kWindowHeight = 159;
constexpr int kMargin = 7;
// Between the command buttons, and between the rows above the list.
constexpr int kButtonGap = 3;
constexpr int kRowGap = 2;
// Between the list's buttons and the list, and between the list and the
// status line.
constexpr int kColumnGap = 7;
constexpr int kStatusGap = 6;
constexpr int kListButtonGap = 11;
} // namespace

void LayOutMainWindow(QDialog& window, const QFont& font, const MainWindowControls& c) {
    const auto size = [&font](int cx, int cy) {
        return DialogUnitsToPixels(font, 0, 0, cx, cy).size();
    };
    const auto across = [&size](int cx) { return size(cx, 0).width(); };
    const auto down = [&size](int cy) { return size(0, cy).height(); };
    for (QPushButton* b : {c.start, c.refresh, c.configure, c.quit})
        b->setFixedSize(size(50, 14));
    for (QPushButton* b : {c.add, c.del, c.load, c.save}) {
        b->setFixedSize(size(22, 16));
        // Hidden while a command runs; the list stays where it is.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
    }
    c.progress->setFixedHeight(down(14));
    c.filter->setFixedHeight(down(12));
    c.status->setFixedHeight(down(12));

    // The progress bar takes the row from Refresh to the right edge while
    // the buttons there are hidden; the stretch before Quit gives way to it,
    // and hidden buttons take no room and no gap.
    auto* commands = new QHBoxLayout;
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(across(kButtonGap));
    commands->addWidget(c.start);
    commands->addWidget(c.refresh);
    commands->addWidget(c.configure);
    commands->addStretch(0);
    commands->addWidget(c.quit);
    commands->addWidget(c.progress, 1);

    auto* listButtons = new QVBoxLayout;
    listButtons->setContentsMargins(0, 0, 0, 0);
    listButtons->setSpacing(down(kListButtonGap));
    for (QPushButton* b : {c.add, c.del, c.load, c.save})
        listButtons->addWidget(b);
    listButtons->addStretch(1);

    auto* middle = new QGridLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setHorizontalSpacing(across(kColumnGap));
    middle->setVerticalSpacing(down(kRowGap));
    middle->addWidget(c.filter, 0, 1);
    middle->addLayout(listButtons, 1, 0);
    middle->addWidget(c.list, 1, 1);
    middle->setColumnStretch(1, 1);
    middle->setRowStretch(1, 1);

    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(across(kMargin), down(kMargin), across(kMargin), down(kMargin));
    outer->setSpacing(0);
    outer->addLayout(commands);
    outer->addSpacing(down(kRowGap));
    outer->addLayout(middle, 1);
    outer->addSpacing(down(kStatusGap));
    outer->addWidget(c.status);

    // The window never goes below its first size; it grows either way.
    const QSize first = size(kWindowWidth, kWindowHeight);
    window.setMinimumSize(first);
    window.resize(first);
}
