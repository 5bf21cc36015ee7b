/*
 * Builds the tabbed settings dialog and guards each change of page. The first show activates page
 * 0, and from then on m_nActive names the page being edited. A tab click or a Ctrl shortcut ends
 * in OnTabChanged, which moves on when the old page's OnKillActive agrees. OK asks the same of the
 * active page, while Cancel closes without asking. The pages are public members, so their values
 * can still be read after DoModal returns.
 */
#include "ui/ConfigSheet.h"

#include "app/Strings.h"
#include "platform/qt/DialogUnits.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

// The signals are connected after the pages are added, so the currentChanged sent by the first
// addTab reaches no slot. m_nActive stays -1 until OnInitDialog runs.
CConfigSheet::CConfigSheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kSettingsCaptionText));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());

    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabs"));
    // Every page at a glance: the sheet grows to hold all the tabs rather
    // than hiding some behind scroll arrows.
    m_pTabs->setUsesScrollButtons(false);
    m_pTabs->setElideMode(Qt::ElideNone);
    // The order of adding fixes the order of the tabs.
    AddPage(&m_programPage);
    AddPage(&m_sourcesPage);
    AddPage(&m_filteringPage);
    AddPage(&m_gamePage);
    AddPage(&m_pingPage);
    AddPage(&m_mastersPage);
    AddPage(&m_peoplePage);

    const QRect button = DialogUnitsToPixels(DialogFont(), 0, 0, 50, 14);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("ok"));
    m_pOk->setDefault(true);
    m_pOk->setFixedSize(button.size());
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    m_pCancel->setFixedSize(button.size());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pOk, &QPushButton::clicked, this, &CConfigSheet::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CConfigSheet::reject);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CConfigSheet::OnTabChanged);
    // On the application, the filter sees a key press before the focused widget can use it; in
    // return, eventFilter has to sort out the events of other windows.
    QCoreApplication::instance()->installEventFilter(this);
}

bool CConfigSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier))
        return QDialog::eventFilter(watched, event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Tab:
        step = key->modifiers() & Qt::ShiftModifier ? -1 : 1;
        break;
    // Qt commonly reports Shift+Tab as Backtab, so both forms step back.
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
        step = -1;
        break;
    case Qt::Key_PageDown:
        step = 1;
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    // Adding n before the remainder keeps the index from going negative: with seven tabs, a step
    // back from 0 gives (0 - 1 + 7) % 7 = 6, and a step on from 6 gives 14 % 7 = 0.
    const int n = m_pTabs->count();
    // The page being left is checked on the way, as a click on a tab is.
    m_pTabs->setCurrentIndex((m_pTabs->currentIndex() + step + n) % n);
    return true;
}

CConfigSheet::~CConfigSheet() {
    QCoreApplication::instance()->removeEventFilter(this);
    // The pages are members and go before the tab widget; take them out of it
    // first so that it neither reports tab changes nor deletes them.
    disconnect(m_pTabs, nullptr, this, nullptr);
    for (CSheetPage* page :
         {static_cast<CSheetPage*>(&m_sourcesPage), static_cast<CSheetPage*>(&m_filteringPage),
          static_cast<CSheetPage*>(&m_gamePage), static_cast<CSheetPage*>(&m_pingPage),
          static_cast<CSheetPage*>(&m_programPage), static_cast<CSheetPage*>(&m_mastersPage),
          static_cast<CSheetPage*>(&m_peoplePage)})
        page->setParent(nullptr);
}

void CConfigSheet::AddPage(CSheetPage* pPage) {
    m_pTabs->addTab(pPage, pPage->Caption());
}

// Null for a negative index, which m_nActive is before the first show, and for an index with no
// tab.
CSheetPage* CConfigSheet::PageAt(int index) const {
    return index < 0 ? nullptr : qobject_cast<CSheetPage*>(m_pTabs->widget(index));
}

CSheetPage* CConfigSheet::GetActivePage() const {
    return PageAt(m_nActive);
}

Answer CConfigSheet::DoModal() {
    return exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel;
}

bool CConfigSheet::OnInitDialog() {
    // There is no Help button to hide here.
    m_bInitialised = true;
    {
        // Unblocked, a real change to tab 0 would run OnTabChanged and activate the page there as
        // well as below.
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(0);
    }
    m_nActive = 0;
    PageAt(m_nActive)->OnSetActive();
    m_pOk->setFocus(Qt::OtherFocusReason);
    return true;
}

void CConfigSheet::showEvent(QShowEvent* event) {
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

// The tab widget has already switched when currentChanged arrives, so the old page is brought
// back, checked and only then left. From tab 1 to 3: back to 1, OnKillActive, on to 3; a refusal
// leaves both the tab and m_nActive at 1. The blockers keep these moves from entering this slot
// again.
void CConfigSheet::OnTabChanged(int index) {
    if (!m_bInitialised || index == m_nActive || index < 0)
        return;
    CSheetPage* leaving = PageAt(m_nActive);
    if (leaving) {
        // The page being left stays in front while its values are checked.
        {
            const QSignalBlocker blocker(m_pTabs);
            m_pTabs->setCurrentIndex(m_nActive);
        }
        if (!leaving->OnKillActive())
            return;
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(index);
    }
    m_nActive = index;
    PageAt(m_nActive)->OnSetActive();
}

// Asking the active page is enough: the others were checked when they were left, or were never
// opened.
void CConfigSheet::accept() {
    CSheetPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return;
    QDialog::accept();
}
