// What the commands need of the window, and nothing more. The main window
// implements these; tests implement them in a few lines.
#pragma once

#include "probe/QueryPace.h"
#include "servers/ServerId.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A line of the joined servers, with when the server was last joined.
struct JoinedLine {
    std::string text;
    ServerId id = kNoServer;
    std::int64_t when = 0; // seconds since the epoch
};

// The server list: one line per shown record, kept in the order that the
// view has chosen (byte-wise order of the line texts unless told otherwise).
// A line knows its record by the store's id; nothing reads a record out of a
// text, and a line whose record is gone names nothing.
class IListView {
public:
    virtual ~IListView() = default;
    // Adds the record's line at its sorted place and returns its index.
    virtual int ShowLine(ServerId id, const char* line) = 0;
    virtual void RemoveLine(int index) = 0;
    // The line's record was probed anew: the line gets its new text and
    // moves to its sorted place, its selection and the caret with it.
    // Returns its new index, or -1 for an index out of range.
    virtual int UpdateLine(int index, const char* line) = 0;
    virtual void ClearLines() = 0;
    // Replaces every line at once; lines with equal texts keep the order
    // given, as adding them one by one would.
    virtual void ReplaceLines(std::vector<std::pair<std::string, ServerId>> lines) = 0;
    // Replaces every line by the joined servers, kept in the order given
    // (the latest join first) rather than the view's, each showing when it
    // was joined, whatever hides lines otherwise; the view's own order comes
    // back with the next lines that are not these. Without an order of its
    // own a view takes them as ReplaceLines does.
    virtual void ShowJoinedLines(std::vector<JoinedLine> lines);
    virtual int LineCount() const = 0;
    // The id of the line's record, or kNoServer for an index out of range.
    virtual ServerId ServerOfLine(int index) const = 0;
    // Indices of the selected lines, ascending.
    virtual std::vector<int> SelectedLines() const = 0;
    // The caret line, or -1 when the list is empty.
    virtual int CaretLine() const = 0;
    virtual void SelectLine(int index) = 0;
    // Bulk changes repaint once, at the end.
    virtual void BeginBulkChange() = 0;
    virtual void EndBulkChange() = 0;
};

class IProgressView {
public:
    virtual ~IProgressView() = default;
    // Shows the bar for nTotal steps, at 0.
    virtual void ShowProgress(int nTotal) = 0;
    virtual void StepProgress() = 0;
    virtual void HideProgress() = 0;
};

class IStatusView {
public:
    virtual ~IStatusView() = default;
    virtual void SetStatusText(const char* text) = 0;
};

// The command buttons that the commands switch.
enum class CommandButton { Refresh, Del, Save };

class IBusyView {
public:
    virtual ~IBusyView() = default;
    // Busy: the command buttons hide, the busy cursor shows and Start reads
    // Stop. Leaving restores all three and enables Start again.
    virtual void EnterBusy() = 0;
    virtual void LeaveBusy() = 0;
    virtual void EnableCommand(CommandButton button, bool bEnable) = 0;
    virtual bool IsCommandEnabled(CommandButton button) const = 0;
    // Blocked: the window still paints, resizes and closes but drops the
    // user's clicks and keys, for a wait that must not start anything else.
    virtual void SetInputBlocked(bool bBlocked) = 0;
    // False once the window has been closed.
    virtual bool IsWindowOpen() const = 0;
};

class IBrowserView : public IListView, public IProgressView, public IStatusView, public IBusyView {
public:
    // What the commands keep time by, with the one query pace of every run
    // on it: the owner of the view owns both.
    virtual CPacedClock& Clock() = 0;
    // The player chose to join the full server once a slot frees: the wait
    // runs beside the window, which stays usable, and joins when it can.
    virtual void WaitForSlot(ServerId id) = 0;
};
