// The details of one server, as a pane of the main window: its address, names
// and counts, a table of players and one of rules, kept fresh while shown,
// with Join, Spectate, Watch on QTV and Refresh. It follows the server chosen in the main list.
#pragma once

#include "app/DetailsPaneRun.h"
#include "servers/WaysIn.h"
#include "ui/IdleRunner.h"

#include <QDialog>

#include <memory>

class CFriendList;
class QLabel;
class QPushButton;
class QTableWidget;

class CServerDetailsDlg : public QDialog {
    Q_OBJECT

public:
    // The details are asked on the clock given, within its pace.
    // The friends given mark their rows.
    CServerDetailsDlg(CPacedClock& clock, const CFriendList& friends, QWidget* parent = nullptr);
    ~CServerDetailsDlg() override;

    // Shows this server from now on. The record is copied; the same server
    // again keeps what was gathered so far, unless its family is now known
    // to be another than the one the pane asks by.
    void ShowServer(const CServerInfo& info);
    // The list learnt more of a record: if it is the server on show and its
    // family changed, the pane asks it as what it is now.
    void FollowRecord(const CServerInfo& info);
    // The details on show, or null before a server is given.
    const ServerDetails* Details() const;
    // How long one walk request waits; taken when a server is given.
    void SetRequestWait(int nMs) { m_details.SetRequestWait(nMs); }

    // Asks the server again from the start.
    void Refresh();

    QTableWidget* PlayerTable() const { return m_pPlayers; }
    QTableWidget* RuleTable() const { return m_pRules; }
    // QuakeWorld's spectators, apart from the players; hidden while none.
    QTableWidget* SpectatorTable() const { return m_pSpectators; }
    QString HeaderText() const;
    QString NoteText() const;
    // What drives the run while the window is shown.
    const CIdleRunner& Runner() const { return m_runner; }

signals:
    // The Join button: the main window connects to its chosen server.
    void connectClicked();
    // Spectate or Watch on QTV: the main window enters its chosen server so.
    void wayClicked(WayIn way);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A run began: shown at once, and driven while the pane is.
    void Begun();
    void DriveWhileShown();
    void Fill();
    // Bold, with a tooltip: the player of that row is one of the friends.
    void MarkFriendRow(int row);

    const CFriendList& m_friends;
    CIdleRunner m_runner;
    CDetailsPaneRun m_details;
    QLabel* m_pHeader = nullptr;
    QLabel* m_pNote = nullptr;
    QTableWidget* m_pPlayers = nullptr;
    QTableWidget* m_pRules = nullptr;
    QPushButton* m_pConnect = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QPushButton* m_pSpectate = nullptr;
    QPushButton* m_pWatchQtv = nullptr;
    QTableWidget* m_pSpectators = nullptr;
};
