/*
 * Shows one server's header, players, spectators and rules, and keeps them current while the
 * dialog is visible. ShowServer, FollowRecord and Refresh pass the request to m_details; if that
 * reports a new start, Begun fills the pane and, when visible, has m_runner drive the run. The
 * runner's callback calls Fill again when the run has changed, and Fill rebuilds the whole pane
 * from the details. The runner works on a run that belongs to m_details, so it is released
 * whenever the dialog hides or goes away.
 */
#include "ui/ServerDetailsDlg.h"

#include "app/Countries.h"
#include "app/People.h"
#include "platform/qt/DisplayText.h"
#include "servers/FriendList.h"
#include "servers/MatchState.h"
#include "servers/QuakeName.h"
#include "servers/QuakeText.h"
#include "ui/NameDelegate.h"
#include "ui/NameHtml.h"
#include "ui/PlayerColours.h"
#include "ui/ServerColumns.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The order has to match the headings given to Table in the constructor; the last name is the
// number of columns.
enum PlayerColumn { kName, kFrags, kTime, kPing, kShirt, kPants, kTeam, kPlayerColumns };
enum SpectatorColumn { kSpectatorName, kSpectatorTime, kSpectatorPing, kSpectatorColumns };

// Quake's own characters in their plain form: the gold digits as digits,
// the coloured letters as letters.
template <std::size_t N> std::string Plain(const char (&field)[N]) {
    // strnlen stops at the terminator or at the end of the field, so a field filled to its last
    // byte is read without running past it.
    return PlainQuakeText(std::string_view(field, strnlen(field, N)));
}

// Players by frags, most first; the same frags by the plain name.
bool PlaysBefore(const PlayerDetails* a, const PlayerDetails* b) {
    if (a->nFrags != b->nFrags)
        return a->nFrags > b->nFrags;
    // Case does not count. Two players alike in frags and name compare as equal, and the stable
    // sort in Fill leaves them in the order they came.
    return QString::fromStdString(Plain(a->szName))
               .compare(QString::fromStdString(Plain(b->szName)), Qt::CaseInsensitive) < 0;
}

// The bytes as they are, colour codes included. The view points into the field and must not
// outlive it.
template <std::size_t N> std::string_view Raw(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

template <std::size_t N> QString Shown(const char (&field)[N]) {
    return ToDisplayText(field, strnlen(field, N));
}

QString Shown(const std::string& text) {
    return ToDisplayText(text.c_str());
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Leaves out the editable flag. The caller owns the item until a table takes it through
    // setItem.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A cell that sorts by a number of its own rather than by its text.
class CKeyedCell : public QTableWidgetItem {
public:
    CKeyedCell(const QString& text, qlonglong key) : QTableWidgetItem(text) {
        setData(kSortKeyRole, key);
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // By text, "10" would come before "9"; by key, 9 comes before 10. A column should hold keyed
    // cells throughout, because an item without a key reads as 0 here.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(kSortKeyRole).toLongLong() < other.data(kSortKeyRole).toLongLong();
    }
    static constexpr int kSortKeyRole = Qt::UserRole + 7;
};

// A number that was not told shows "-" and sorts as -1, below 0 and everything above it.
QTableWidgetItem* NumberCell(int n, bool bTold = true) {
    QTableWidgetItem* item =
        new CKeyedCell(bTold ? QString::number(n) : QStringLiteral("-"), bTold ? n : -1);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A negative row shows "-" and no swatch, as PlayerSwatch gives a null icon outside 0 to 15.
QTableWidgetItem* SwatchCell(int row) {
    QTableWidgetItem* item = Cell(row < 0 ? QStringLiteral("-") : QString::number(row));
    item->setIcon(PlayerSwatch(row));
    item->setData(Qt::UserRole, PlayerRowColour(row));
    return item;
}

QString ConnectTime(int seconds) {
    if (seconds < 0)
        return QStringLiteral("-");
    // 125 seconds read "2:05". Hours are not split off, so 3725 seconds read "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QTableWidget* Table(QWidget* parent, const char* name, const QStringList& headings) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    // Rows as tall as their text, so a pane shows many players at once.
    const int row = table->fontMetrics().height() + 2;
    // The style's own minimum can be taller than a line of text, so it is lowered along with the
    // default height.
    table->verticalHeader()->setMinimumSectionSize(row);
    table->verticalHeader()->setDefaultSectionSize(row);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab passes the tables by, while a click still gives them the focus.
    table->setFocusPolicy(Qt::ClickFocus);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}
} // namespace

// Expects every cell of the row to be set, as item() gives null for an empty one.
void CServerDetailsDlg::MarkFriendRow(int row) {
    for (int column = 0; column < kPlayerColumns; ++column) {
        QTableWidgetItem* item = m_pPlayers->item(row, column);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    // Replaces the tooltip with the coloured name, if there was one. The cell itself is still
    // painted in colour, from kColouredNameRole.
    m_pPlayers->item(row, kName)->setToolTip(QStringLiteral("A friend"));
}

CServerDetailsDlg::CServerDetailsDlg(CPacedClock& clock, const CFriendList& friends,
                                     QWidget* parent)
    : QDialog(parent), m_friends(friends), m_runner(nullptr, clock),
      // The runner never holds a run that has gone.
      m_details(clock, [this] { m_runner.Release(); }) {
    setObjectName(QStringLiteral("serverDetails"));
    setWindowTitle(QStringLiteral("Server details"));
    setModal(false);
    // The header's labels are padded with spaces, which line up only in a font of fixed width.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    m_pHeader = new QLabel(this);
    m_pHeader->setObjectName(QStringLiteral("detailsHeader"));
    m_pHeader->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pNote = new QLabel(this);
    m_pNote->setObjectName(QStringLiteral("detailsNote"));
    m_pPlayers =
        Table(this, "players", {"Name", "Frags", "Time", "Ping", "Shirt", "Pants", "Team"});
    m_pPlayers->setSortingEnabled(true);
    // The order at the start; a click on a heading changes it, and Fill keeps whichever is in
    // force.
    m_pPlayers->sortByColumn(kFrags, Qt::DescendingOrder);
    m_pRules = Table(this, "rules", {"Rule", "Value"});
    // A rule's name is read whole; the value takes what is left.
    m_pRules->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pConnect = new QPushButton(QStringLiteral("&Join"), this);
    m_pConnect->setObjectName(QStringLiteral("detailsConnect"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one. The same holds for the three below.
    m_pConnect->setAutoDefault(false);
    m_pRefresh = new QPushButton(QStringLiteral("R&efresh details"), this);
    m_pRefresh->setObjectName(QStringLiteral("detailsRefresh"));
    m_pRefresh->setAutoDefault(false);
    m_pSpectate = new QPushButton(QStringLiteral("S&pectate"), this);
    m_pSpectate->setObjectName(QStringLiteral("detailsSpectate"));
    m_pSpectate->setAutoDefault(false);
    m_pWatchQtv = new QPushButton(QStringLiteral("Watch on Q&TV"), this);
    m_pWatchQtv->setObjectName(QStringLiteral("detailsWatchQtv"));
    m_pWatchQtv->setAutoDefault(false);
    // Joining, spectating and watching are only reported by signal, for the owner of the dialog to
    // act on; the refresh is handled here.
    connect(m_pConnect, &QPushButton::clicked, this, [this] { emit connectClicked(); });
    connect(m_pSpectate, &QPushButton::clicked, this, [this] { emit wayClicked(WayIn::Spectate); });
    connect(m_pWatchQtv, &QPushButton::clicked, this, [this] { emit wayClicked(WayIn::WatchQtv); });
    connect(m_pRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    auto* top = new QHBoxLayout;
    top->addWidget(m_pHeader, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pConnect);
    buttons->addWidget(m_pSpectate);
    buttons->addWidget(m_pWatchQtv);
    buttons->addWidget(m_pRefresh);
    buttons->addStretch(1);
    top->addLayout(buttons);
    m_pSpectators = Table(this, "spectators", {"Spectator", "Time", "Ping"});
    // Names in their colours.
    m_pPlayers->setItemDelegateForColumn(kName, new CNameDelegate(m_pPlayers));
    // The table is made the delegate's parent because setItemDelegateForColumn does not take
    // ownership.
    m_pSpectators->setItemDelegateForColumn(kSpectatorName, new CNameDelegate(m_pSpectators));
    // Stays hidden until Fill finds a spectator to list.
    m_pSpectators->hide();
    auto* people = new QVBoxLayout;
    people->addWidget(m_pPlayers, 3);
    people->addWidget(m_pSpectators, 1);
    auto* tables = new QHBoxLayout;
    tables->addLayout(people, 3);
    tables->addWidget(m_pRules, 2);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_pNote);
    layout->addLayout(tables, 1);
}

CServerDetailsDlg::~CServerDetailsDlg() {
    // Done before the members are destroyed, so the runner has let go of the run whichever of the
    // two goes first.
    m_runner.Release();
}

void CServerDetailsDlg::ShowServer(const CServerInfo& info) {
    // A false return means that nothing new was begun, and the pane stays as it is.
    if (m_details.Show(info))
        Begun();
}

void CServerDetailsDlg::FollowRecord(const CServerInfo& info) {
    if (m_details.Follow(info))
        Begun();
}

void CServerDetailsDlg::Refresh() {
    if (m_details.Refresh())
        Begun();
}

// Fills at once, so what is already known shows before any new answer. In a hidden dialog the run
// waits until showEvent drives it.
void CServerDetailsDlg::Begun() {
    Fill();
    if (isVisible())
        DriveWhileShown();
}

const ServerDetails* CServerDetailsDlg::Details() const {
    return m_details.Details();
}

QString CServerDetailsDlg::HeaderText() const {
    return m_pHeader->text();
}

QString CServerDetailsDlg::NoteText() const {
    return m_pNote->text();
}

void CServerDetailsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DriveWhileShown();
}

void CServerDetailsDlg::hideEvent(QHideEvent* event) {
    // Hidden, the server is left alone.
    m_runner.Release();
    QDialog::hideEvent(event);
}

// Called from both Begun and showEvent, so a run is driven whether it started before the dialog
// was shown or after.
void CServerDetailsDlg::DriveWhileShown() {
    CDetailsRun* run = m_details.Run();
    if (!run)
        return;
    m_runner.Drive(run, [this] {
        // Asks for the run again instead of capturing the pointer above, which may be out of date
        // by the time this is called.
        if (m_details.Run() && m_details.Run()->TakeChanged())
            Fill();
    });
}

namespace {
// "Germany (DE)"; the code alone where the database does not name it.
QString CountryLine(const char* code) {
    const CIpLocation::Country country = CountryNamed(code);
    if (country.name.empty())
        return QString::fromLatin1(code);
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(country.name),
                                         QString::fromLatin1(code));
}
} // namespace

void CServerDetailsDlg::Fill() {
    // Without details there is nothing to draw, and the pane keeps what it showed.
    if (!m_details.Details())
        return;
    const ServerDetails& d = *m_details.Details();
    const CServerInfo& s = d.server;
    const bool bQw = s.m_family == ProtocolFamily::QuakeWorld;
    // A QuakeWorld server's names are shown in their plain form.
    const auto text = [bQw](const std::string& raw) {
        return bQw ? Shown(PlainQuakeText(raw)) : Shown(raw);
    };
    QString header =
        QStringLiteral("Address   %1  port %2\nName      %3\nMap       %4\nMod       %5\n"
                       "Protocol  %6\nPlayers   %7 of %8")
            .arg(QString::fromStdString(HostText(s.m_addr)))
            .arg(s.m_addr.port)
            .arg(QString::fromStdString(PlainName(s.m_strHostName, true)), text(s.m_strMapName),
                 text(s.m_strModName),
                 s.m_nProtocol ? QString::number(s.m_nProtocol) : QStringLiteral("-"))
            .arg(s.m_nPlayers)
            .arg(s.m_nMaxPlayers);
    if (s.m_szCountry[0] != '\0')
        header += QStringLiteral("\nCountry   %1").arg(CountryLine(s.m_szCountry));
    // The hub's word on where the game is shown live.
    if (!s.m_strQtvStream.empty())
        header += QStringLiteral("\nQTV       %1").arg(Shown(s.m_strQtvStream));
    if (!s.m_route.Empty())
        header += QStringLiteral("\nRoute     via %1, %2 ms")
                      .arg(RouteHopsText(s.m_route))
                      .arg(s.m_route.nTotalMs);
    if (bQw) {
        header +=
            QStringLiteral("\nSpectators %1 of %2").arg(s.m_nSpectators).arg(s.m_nMaxSpectators);
        // A way to games, not a game: its clients are no players.
        if (s.m_kind != ServerKind::Game)
            header += s.m_kind == ServerKind::Qtv ? QStringLiteral("\nKind      QTV relay")
                                                  : QStringLiteral("\nKind      qwfwd proxy");
    }
    // The record as the pane knows it now, its rules the latest ones.
    CServerInfo known = s;
    // The copy goes to MatchModeOf, MatchStatusOf and OffersWay, which so judge by the rules
    // listed in the pane and not by those stored in the record. The details themselves stay
    // unchanged.
    known.m_rules.clear();
    for (const RuleDetails& r : d.rules)
        known.m_rules.push_back({std::string(r.szName, strnlen(r.szName, sizeof r.szName)),
                                 std::string(r.szValue, strnlen(r.szValue, sizeof r.szValue))});
    // What KTX tells of the match: its mode, Standby, Countdown, "N min left",
    // and the teams with their frags, the leader first.
    if (bQw) {
        if (const std::string mode = MatchModeOf(known); !mode.empty())
            header += QStringLiteral("\nMode      %1").arg(QString::fromStdString(mode));
        if (const std::string status = MatchStatusOf(known); !status.empty())
            header += QStringLiteral("\nMatch     %1").arg(QString::fromStdString(status));
        std::vector<ServerPlayer> people;
        // Spectators are passed on with their flag set instead of being dropped here.
        for (const PlayerDetails& p : d.players) {
            ServerPlayer player;
            player.team = Plain(p.szTeam);
            player.nFrags = p.nFrags;
            player.bSpectator = p.bSpectator;
            people.push_back(player);
        }
        QStringList teams;
        for (const TeamTotal& t : TeamTotals(people))
            teams << QStringLiteral("%1 %2").arg(QString::fromStdString(t.team)).arg(t.nFrags);
        // Takes at least two teams, as in "Teams     red 40, blue 32"; a single team has nobody to
        // be compared with.
        if (teams.size() > 1)
            header += QStringLiteral("\nTeams     %1").arg(teams.join(QStringLiteral(", ")));
    }
    m_pHeader->setText(header);
    // The ways in show for a QuakeWorld server, open where it allows them.
    m_pSpectate->setVisible(bQw);
    m_pWatchQtv->setVisible(bQw);
    m_pSpectate->setEnabled(OffersWay(known, WayIn::Spectate));
    m_pWatchQtv->setEnabled(OffersWay(known, WayIn::WatchQtv));
    char note[64];
    FormatSilenceNote(d, note, sizeof note);
    m_pNote->setText(QString::fromLatin1(note));
    // With no note the label is hidden, and the layout gives its room to the tables.
    m_pNote->setVisible(note[0] != '\0');

    // These point into d.players, so the details must not change until the rows are filled.
    std::vector<const PlayerDetails*> playing;
    std::vector<const PlayerDetails*> watching;
    for (const PlayerDetails& p : d.players)
        (p.bSpectator ? watching : playing).push_back(&p);
    // Sets the order in which the rows are filled, before the table sorts by its chosen column.
    // Players of other families are filled in as they came.
    if (bQw)
        std::stable_sort(playing.begin(), playing.end(), PlaysBefore);
    // Every family's names plain, colour codes left out; the tooltip draws
    // them in their colours.
    const auto name = [](const PlayerDetails& p) {
        const QString shown = QString::fromStdString(PlainName(Raw(p.szName)));
        return p.bBot ? shown + QStringLiteral(" (bot)") : shown;
    };
    const auto nameCell = [&name](const PlayerDetails& p) {
        QTableWidgetItem* item = Cell(name(p));
        // A name without colours gets neither tooltip nor HTML, and the delegate then paints its
        // plain text as usual.
        if (QString html = ColouredNameHtml(Raw(p.szName)); !html.isEmpty()) {
            // A bot's mark follows its name, in the text's own colour.
            if (p.bBot)
                html.replace(QStringLiteral("</qt>"), QStringLiteral(" (bot)</qt>"));
            item->setToolTip(html);
            item->setData(kColouredNameRole, html);
        }
        return item;
    };
    // Sorting waits while the rows fill, then keeps the order chosen.
    m_pPlayers->setSortingEnabled(false);
    // Rows beyond the new count go together with their items; in the rows that remain, setItem
    // deletes the item it replaces.
    m_pPlayers->setRowCount(static_cast<int>(playing.size()));
    // With sorting on, setting a cell in the sorted column could move the row at once, and the
    // cells set after it would land on another player.
    for (int row = 0; row < static_cast<int>(playing.size()); ++row) {
        const PlayerDetails& p = *playing[static_cast<std::size_t>(row)];
        m_pPlayers->setItem(row, kName, nameCell(p));
        // Frags may fall below zero, so a negative value is a real score here and not the sign of
        // a missing one, as it is for the ping.
        m_pPlayers->setItem(row, kFrags, NumberCell(p.nFrags));
        m_pPlayers->setItem(row, kTime,
                            new CKeyedCell(ConnectTime(p.nConnectSeconds), p.nConnectSeconds));
        m_pPlayers->setItem(row, kPing, NumberCell(p.nPing, p.nPing >= 0));
        m_pPlayers->setItem(row, kShirt, SwatchCell(p.nShirt));
        m_pPlayers->setItem(row, kPants, SwatchCell(p.nPants));
        m_pPlayers->setItem(row, kTeam,
                            Cell(bQw ? QString::fromStdString(Plain(p.szTeam)) : Shown(p.szTeam)));
        // Matches the raw name, not the plain form in the cell. It comes after the last column
        // because MarkFriendRow touches every cell of the row.
        if (m_friends.Matches(std::string_view(p.szName, strnlen(p.szName, sizeof p.szName))))
            MarkFriendRow(row);
    }
    // Sorts at once by the heading in force. Bold type and tooltips belong to the items and move
    // with them.
    m_pPlayers->setSortingEnabled(true);
    // Sorting is never turned on for this table, so its rows can be filled directly and stay in
    // the order received.
    m_pSpectators->setRowCount(static_cast<int>(watching.size()));
    for (int row = 0; row < static_cast<int>(watching.size()); ++row) {
        const PlayerDetails& p = *watching[static_cast<std::size_t>(row)];
        m_pSpectators->setItem(row, kSpectatorName, nameCell(p));
        m_pSpectators->setItem(row, kSpectatorTime, Cell(ConnectTime(p.nConnectSeconds)));
        m_pSpectators->setItem(row, kSpectatorPing, NumberCell(p.nPing, p.nPing >= 0));
    }
    m_pSpectators->setVisible(!watching.empty());
    m_pRules->setRowCount(static_cast<int>(d.rules.size()));
    for (int row = 0; row < static_cast<int>(d.rules.size()); ++row) {
        const RuleDetails& r = d.rules[static_cast<std::size_t>(row)];
        m_pRules->setItem(row, 0, Cell(Shown(r.szName)));
        m_pRules->setItem(row, 1,
                          Cell(bQw ? QString::fromStdString(Plain(r.szValue)) : Shown(r.szValue)));
    }
    // Stops the build when a column is added or removed, as the headings and the cells filled
    // above have to change with it.
    static_assert(kPlayerColumns == 7 && kSpectatorColumns == 3);
}
