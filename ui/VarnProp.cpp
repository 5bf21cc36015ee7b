/*
 * Runs the configuration sheet as a modal tab dialog in which a page must agree before it is left.
 * DoModal shows the sheet, the first showEvent calls OnInitDialog to activate the first tab, and
 * each later tab change passes through OnTabChanged. m_nActive names the page that is active,
 * which can differ from the tab widget's current index while a change is being decided.
 */
#include "ui/VarnProp.h"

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

CVarnProp::CVarnProp(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(LoadString(IDS_PROPSHT_CAPTION)));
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
    AddPage(&m_Page5);
    AddPage(&m_Page1);
    AddPage(&m_Page2);
    AddPage(&m_Page3);
    AddPage(&m_Page4);
    AddPage(&m_Page6);
    AddPage(&m_Page7);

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
    // The sheet keeps to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pOk, &QPushButton::clicked, this, &CVarnProp::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CVarnProp::reject);
    // Connected after the pages are added, because adding the first tab already changes the
    // current index.
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CVarnProp::OnTabChanged);
    // Installed on the application, since a key press goes to the focused widget first and an edit
    // could use it up before the sheet saw it.
    QCoreApplication::instance()->installEventFilter(this);
}

bool CVarnProp::eventFilter(QObject* watched, QEvent* event) {
    // An application-wide filter also sees objects that are not widgets and other windows; the
    // type test must precede the cast.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier))
        return QDialog::eventFilter(watched, event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Tab:
        // Shift+Tab can arrive as Key_Tab with Shift or as Key_Backtab; both step back.
        step = key->modifiers() & Qt::ShiftModifier ? -1 : 1;
        break;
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
    // Adding n keeps the left side of % from going negative. With seven tabs, back from 0 gives (0
    // - 1 + 7) % 7 = 6, and on from 6 gives (6 + 1 + 7) % 7 = 0.
    const int n = m_pTabs->count();
    // The page being left is checked on the way, as a click on a tab is.
    m_pTabs->setCurrentIndex((m_pTabs->currentIndex() + step + n) % n);
    return true;
}

CVarnProp::~CVarnProp() {
    QCoreApplication::instance()->removeEventFilter(this);
    // The pages are members and go before the tab widget; take them out of it
    // first so that it neither reports tab changes nor deletes them.
    disconnect(m_pTabs, nullptr, this, nullptr);
    // A page added to the sheet as a member belongs in this list as well as in the constructor.
    for (CVarnPage* page : {static_cast<CVarnPage*>(&m_Page1), static_cast<CVarnPage*>(&m_Page2),
                            static_cast<CVarnPage*>(&m_Page3), static_cast<CVarnPage*>(&m_Page4),
                            static_cast<CVarnPage*>(&m_Page5), static_cast<CVarnPage*>(&m_Page6),
                            static_cast<CVarnPage*>(&m_Page7)})
        page->setParent(nullptr);
}

void CVarnProp::AddPage(CVarnPage* pPage) {
    m_pTabs->addTab(pPage, pPage->Caption());
}

CVarnPage* CVarnProp::PageAt(int index) const {
    // Before the first show m_nActive is -1, which yields null here.
    return index < 0 ? nullptr : qobject_cast<CVarnPage*>(m_pTabs->widget(index));
}

CVarnPage* CVarnProp::GetActivePage() const {
    return PageAt(m_nActive);
}

Answer CVarnProp::DoModal() {
    // Closing the window or pressing Escape rejects the dialog and so counts as Cancel.
    return exec() == QDialog::Accepted ? Answer::Ok : Answer::Cancel;
}

bool CVarnProp::OnInitDialog() {
    // There is no Help button to hide here.
    m_bInitialised = true;
    {
        // Blocked so that OnTabChanged does not ask a page to close that was never activated;
        // m_nActive is set by hand instead.
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(0);
    }
    m_nActive = 0;
    PageAt(m_nActive)->OnSetActive();
    m_pOk->setFocus(Qt::OtherFocusReason);
    return true;
}

void CVarnProp::showEvent(QShowEvent* event) {
    // A sheet that is hidden and shown again keeps its current tab.
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CVarnProp::OnTabChanged(int index) {
    if (!m_bInitialised || index == m_nActive || index < 0)
        return;
    // The tab widget has already switched when this runs. Going from 2 to 4, it is put back to 2
    // and page 2 is asked; a refusal leaves both index and m_nActive at 2, consent moves both to
    // 4.
    CVarnPage* leaving = PageAt(m_nActive);
    if (leaving) {
        // The page being left stays in front while its values are checked.
        {
            const QSignalBlocker blocker(m_pTabs);
            m_pTabs->setCurrentIndex(m_nActive);
        }
        if (!leaving->OnKillActive())
            return;
        // m_nActive still holds the old index, so an unblocked signal would start the whole check
        // over again.
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(index);
    }
    m_nActive = index;
    PageAt(m_nActive)->OnSetActive();
}

void CVarnProp::accept() {
    // Asking the active page is enough: the others gave their consent when they were left, or were
    // never activated.
    CVarnPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return;
    QDialog::accept();
}
