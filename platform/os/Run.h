// The one shape of every network activity: a state machine that never
// polls, sleeps or pumps. Whoever drives it waits on its sockets, until its
// next due time at the latest, and hands it what became ready.
#pragma once

#include "platform/os/Clock.h"

#include <vector>

// A socket the run waits on, to read or (while connecting or sending) to write.
struct Wait {
    int fd = -1;
    bool bWrite = false;
};

// What a wait found: for each socket, whether it can be read (or has an
// error or hang-up waiting, which a read then reports) or written.
class Ready {
public:
    void Mark(int fd, bool bReadable, bool bWritable);
    bool Readable(int fd) const;
    bool Writable(int fd) const;
    bool Empty() const { return m_items.empty(); }

private:
    struct Item {
        int fd;
        bool bReadable;
        bool bWritable;
    };
    std::vector<Item> m_items;
};

// A due time that never comes: the run waits on its sockets alone.
constexpr TimePoint kNeverDue = TimePoint::max();

class IRun {
public:
    virtual ~IRun() = default;
    virtual std::vector<Wait> Fds() const = 0;
    virtual TimePoint NextDue() const = 0;
    // Handles what is ready and whatever has fallen due by now; sends what
    // may be sent. Called with an empty Ready when only time has passed.
    virtual void Process(const Ready& ready, TimePoint now) = 0;
    virtual bool Finished() const = 0;
    // Ends the run at once; what it gathered so far stays readable.
    virtual void Stop() = 0;
};
