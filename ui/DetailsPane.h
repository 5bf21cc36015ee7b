// The details pane below the server list: shown for a chosen server when
// asked for, then following the caret's chosen server until it is hidden;
// it keeps ten rows of the list in sight, growing the window as far as the
// screen allows.
#pragma once

class CServerDetailsDlg;
class CServerInfo;
class QSplitter;
struct Settings;
class QTableView;
class QWidget;

class CDetailsPane {
public:
    CDetailsPane(const Settings& settings, QWidget& window, QSplitter& splitter, QTableView& table,
                 CServerDetailsDlg& details);

    // Shows the server in the pane; from then on the pane follows the caret.
    void Ask(const CServerInfo& info);
    // The caret's chosen server, or null: a pane that is wanted shows it.
    void Follow(const CServerInfo* info);
    // Escape in the pane: hidden until it is asked for again.
    void Forget() { m_bWanted = false; }

    // What the last run left: the pane's height (0 for none yet) and
    // whether it was shown; it shows again once the window is laid out.
    void SetKept(int nHeight, bool bShown);
    void RestoreShown();
    // The pane's height to keep, and whether it shows.
    int KeptHeight();
    bool IsShown() const;

private:
    // Shows the pane with room for its rows, growing the window if need be.
    void ShowPane();

    const Settings& m_settings;
    QWidget& m_window;
    QSplitter& m_splitter;
    QTableView& m_table;
    CServerDetailsDlg& m_details;
    bool m_bWanted = false;
    int m_nHeight = 0; // the pane's last height; 0 before it was shown
};
