// A started game whose output this program reads while it waits for it:
// what the game writes on standard output and error comes through pipes,
// is passed on to this program's own, and handed to the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class CWatchedProcess {
public:
    // bError: the piece came from standard error.
    using OutputSink = std::function<void(bool bError, const char* data, std::size_t size)>;

    CWatchedProcess() = default;
    ~CWatchedProcess();
    CWatchedProcess(const CWatchedProcess&) = delete;
    CWatchedProcess& operator=(const CWatchedProcess&) = delete;

    // As StartProcess: 0, or the errno of the failed start.
    int Start(const char* commandLine, const char* directory);
    // Waits at most nTimeoutMs for output or the end, and hands on what came.
    // True once the game has ended and is reaped (what it wrote before is
    // read by then); false while it runs. Dispatches no events.
    bool Wait(int nTimeoutMs, const OutputSink& sink);
    // What a wait for output or the end watches: the pipes still open and
    // the process's own descriptor (readable once it ends), when the kernel
    // gave one.
    std::vector<int> Fds() const;
    long Id() const { return m_pid; }
    // Once Wait was true: the status of waitpid, -1 when there was none to take.
    int Status() const { return m_nStatus; }

private:
    void Read(int& fd, bool bError, const OutputSink& sink, std::size_t nLimit);
    void Close();

    long m_pid = -1;
    int m_pidFd = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    bool m_bEnded = false;
    int m_nStatus = -1;
};
