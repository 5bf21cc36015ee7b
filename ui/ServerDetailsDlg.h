// The details of one server beside the main window: its address, names and
// counts, a table of players and one of rules, kept fresh while shown. It
// follows the server chosen in the main list; one exists at a time.
#pragma once

#include "probe/DetailsRun.h"
#include "ui/IdleRunner.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTableWidget;

class CServerDetailsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CServerDetailsDlg(QWidget* parent = nullptr);
    ~CServerDetailsDlg() override;

    // Shows this server from now on. The record is copied; the same server
    // again keeps what was gathered so far.
    void ShowServer(const CServerInfo& info);
    // The details on show, or null before a server is given.
    const ServerDetails* Details() const;
    // How long one walk request waits; taken when a server is given.
    void SetRequestWait(int nMs) { m_options.nRequestWaitMs = nMs; }

    QTableWidget* PlayerTable() const { return m_pPlayers; }
    QTableWidget* RuleTable() const { return m_pRules; }
    // QuakeWorld's spectators, apart from the players; hidden while none.
    QTableWidget* SpectatorTable() const { return m_pSpectators; }
    QString HeaderText() const;
    QString NoteText() const;
    // What drives the run while the window is shown.
    const CIdleRunner& Runner() const { return m_runner; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DriveWhileShown();
    void Fill();

    DetailsOptions m_options;
    std::unique_ptr<CDetailsRun> m_run;
    CIdleRunner m_runner;
    QLabel* m_pHeader = nullptr;
    QLabel* m_pNote = nullptr;
    QTableWidget* m_pPlayers = nullptr;
    QTableWidget* m_pRules = nullptr;
    QTableWidget* m_pSpectators = nullptr;
};
