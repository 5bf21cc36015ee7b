/*
 * Lays out the server filters and exchanges them with the page's members. Controls are known by
 * number: an id given to AddCheckBox or AddEdit in the constructor is the one DoDataExchange looks
 * up, so the two must change together. The two combo boxes are held as pointers and exchanged by
 * hand, their index being the value itself. ExchangeLimit lets the ping and timeout limits go
 * unchecked while their switches are off.
 */
#include "ui/FilteringPage.h"

#include "app/CountryFilter.h"
#include "platform/qt/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

CFilteringPage::CFilteringPage() : CSheetPage("Filtering", 217, 143) {
    AddCheckBox(1008, "Only include servers that returned query info", 7, 8, 158, 10);
    // The limit for check box 1013, placed on that box's row although it is added earlier.
    AddEdit(1011, 175, 43, 21, 12);
    AddLabel("ms", 199, 45, 10, 8);
    AddCheckBox(1012, "Only include servers that are not full of players", 7, 20, 164, 10);
    AddCheckBox(1013, "Only include servers with a ping time less than", 7, 44, 157, 10);
    AddCheckBox(1014, "Only include servers with less than", 7, 32, 123, 10);
    AddEdit(1016, 134, 31, 24, 12);
    AddLabel("timeouts", 162, 33, 27, 8);
    AddCheckBox(1036, "Only include servers with a map name starting with", 7, 56, 168, 10);
    // Limited so that what is typed is what the record can hold.
    AddEdit(1037, 175, 54, 36, 13, kMapNameLimit);
    AddCheckBox(1038, "Hide empty servers", 7, 70, 80, 10);
    AddCheckBox(1043, "Show proxies and QTV relays", 100, 70, 110, 10);
    AddLabel("Show servers of", 7, 86, 52, 8);
    m_pFamily = new QComboBox(this);
    m_pFamily->setObjectName(QStringLiteral("1039"));
    // The position is the value held in AddrFamily: 0 for both, 1 for IPv4, 2 for IPv6. Reordering
    // the entries would change what a held value means.
    m_pFamily->addItems({QStringLiteral("IPv4 and IPv6"), QStringLiteral("IPv4 only"),
                         QStringLiteral("IPv6 only")});
    PlaceInDialogUnits(m_pFamily, DialogFont(), 62, 84, 70, 13);
    // What KTX servers tell of their match.
    AddCheckBox(1040, "Only include matches in progress", 7, 102, 120, 10);
    AddCheckBox(1041, "Only include servers of the mode", 7, 114, 120, 10);
    AddEdit(1042, 131, 112, 40, 13, kModeNameLimit);
    // Where a server stands, by the location database or its own word.
    AddLabel("Countries", 7, 130, 32, 8);
    AddEdit(1044, 42, 128, 60, 13, kCountriesLimit);
    Edit(1044)->setPlaceholderText(QStringLiteral("DE NL SE"));
    Edit(1044)->setToolTip(QStringLiteral("Two-letter country codes; empty for every country"));
    m_pContinent = new QComboBox(this);
    m_pContinent->setObjectName(QStringLiteral("1045"));
    // Filled in ContinentChoice order, so that Continent can serve as its index.
    for (int i = 0; i < kContinentChoices; ++i)
        m_pContinent->addItem(QString::fromLatin1(ContinentChoice(i)));
    PlaceInDialogUnits(m_pContinent, DialogFont(), 108, 128, 90, 13);
    FitControls();
}

namespace {
// A limit is read and checked only while its filter is ticked; unticked, a
// value that is no number keeps the one held, since nothing uses it.
void ExchangeLimit(CDataExchange& dx, bool bTicked, QLineEdit* pEdit, const char* pszName,
                   int& value, const SettingRange& range) {
    // Loading shows the limit whether its filter is ticked or not. When saving with the box
    // ticked, "abc" fails the pass; unticked, "abc" leaves value alone and "50" is stored without
    // a range check.
    if (!dx.m_bSaveAndValidate || bTicked) {
        dx.m_pszFieldName = pszName;
        DDX_Text(dx, pEdit, value);
        DDV_MinMaxInt(dx, value, range);
        // Cleared so that a later field's warning does not carry this name.
        dx.m_pszFieldName = nullptr;
        return;
    }
    int parsed = 0;
    if (ParseInteger(pEdit->text().toLatin1().toStdString(), parsed))
        value = parsed;
}
} // namespace

void CFilteringPage::DoDataExchange(CDataExchange& dx) {
    // The switches first, so each limit is checked knowing its switch.
    DDX_Check(dx, CheckBox(1008), ServDown);
    DDX_Check(dx, CheckBox(1014), ServTime);
    DDX_Check(dx, CheckBox(1012), ServFull);
    DDX_Check(dx, CheckBox(1013), ServPing);
    DDX_Check(dx, CheckBox(1036), MapStart);
    DDX_Check(dx, CheckBox(1038), ServEmpty);
    DDX_Check(dx, CheckBox(1043), ShowRelays);
    ExchangeLimit(dx, ServPing != 0, Edit(1011), "Ping time limit (ms)", PingTime,
                  settingrange::kPingTime);
    ExchangeLimit(dx, ServTime != 0, Edit(1016), "Timeout limit", TimeOuts,
                  settingrange::kTimeOuts);
    DDX_Text(dx, Edit(1037), MapName);
    DDX_Check(dx, CheckBox(1040), MatchOn);
    DDX_Check(dx, CheckBox(1041), ModeOnly);
    DDX_Text(dx, Edit(1042), ModeName);
    // A combo box with nothing selected reports -1, which is saved as 0. On loading, a value
    // outside 0 to 2, say 3, shows the first entry, and saving that choice stores 0.
    if (dx.m_bSaveAndValidate)
        AddrFamily = m_pFamily->currentIndex() < 0 ? 0 : m_pFamily->currentIndex();
    else
        m_pFamily->setCurrentIndex(AddrFamily >= 0 && AddrFamily <= 2 ? AddrFamily : 0);
    DDX_Text(dx, Edit(1044), Countries);
    // The same rule, with the upper bound taken from kContinentChoices, so a longer list needs no
    // change here.
    if (dx.m_bSaveAndValidate)
        Continent = m_pContinent->currentIndex() < 0 ? 0 : m_pContinent->currentIndex();
    else
        m_pContinent->setCurrentIndex(Continent >= 0 && Continent < kContinentChoices ? Continent
                                                                                      : 0);
}
