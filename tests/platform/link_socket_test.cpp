// Handing a link to the running window over the profile's local socket.
#include "platform/os/LinkSocket.h"
#include "tests/common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <future>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A directory of the test's own, short enough for a socket's path.
class SocketDir {
public:
    std::string File(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

private:
    // Deletes the directory with its contents when destroyed. The tests declare their SocketDir
    // ahead of the listener, so the listener ends first, while its socket's directory still
    // exists.
    QTemporaryDir m_dir;
};

// The wait for a sender to reach the listener: the event, not a guess.
constexpr int kGenerousMs = 20000;

// True once poll reports an event on fd; a timeout (0) and an error (-1) both give false. On a
// listening socket the event means that a connection waits to be accepted.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, kGenerousMs) == 1;
}

// A socket left at path by a listener that ended without removing it.
void LeaveStaleSocket(const std::string& path) {
    // Closing a bound Unix socket does not remove its name, so the file stays behind with nobody
    // listening on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte is the terminating zero; path and zero together must fit into sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}
} // namespace

TEST(LinkSocket, ALinkReachesTheListenerWhichAcknowledgesIt) {
    SocketDir dir;
    const std::string path = LinkSocketPath(dir.File("varn.ini"));
    EXPECT_EQ(path, dir.File("varn.link"));
    EXPECT_EQ(HandLinkOver(path, "qw://h:1/", 1000), HandOver::NoneRunning);
    LeaveStaleSocket(path);
    // The name now exists, but the answer must be the same as for a missing one.
    EXPECT_EQ(HandLinkOver(path, "qw://h:1/", 1000), HandOver::NoneRunning);

    {
        CLinkListener listener;
        // The stale socket still lies at this path, so Listen has to succeed in spite of it.
        ASSERT_TRUE(listener.Listen(path)) << listener.Error();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "no other user may connect";
        for (const char* link : {"qw://127.0.0.1:27500/observe", "qw://2@q:28000/qtvplay"}) {
            SCOPED_TRACE(link);
            // The sender waits for the acknowledgement, which comes from Accept on this thread.
            // Called directly here, it would have nobody to answer it, hence the second thread;
            // its result is fetched after Accept has run.
            auto sent = std::async(std::launch::async,
                                   [&] { return HandLinkOver(path, link, kGenerousMs); });
            ASSERT_TRUE(Readable(listener.Fd()));
            EXPECT_EQ(listener.Accept(), link);
            EXPECT_EQ(sent.get(), HandOver::Handed);
        }
        // What cannot be one line of a link is not sent at all.
        EXPECT_EQ(HandLinkOver(path, "qw://a\n:1/", 1000), HandOver::NoneRunning);
        // One byte over the limit. A listener is running here, so NoneRunning also stands for a
        // link that was refused before sending.
        EXPECT_EQ(HandLinkOver(path, std::string(kMaxLinkBytes + 1, 'q'), 1000),
                  HandOver::NoneRunning);
    }
    struct stat st {};
    EXPECT_NE(::lstat(path.c_str(), &st), 0) << "the listener takes its socket along";
}

TEST(LinkSocket, APeerThatSendsNoWholeLineGivesNoLink) {
    SocketDir dir;
    const std::string path = dir.File("varn.link");
    CLinkListener listener;
    ASSERT_TRUE(listener.Listen(path));
    // The first text ends without a newline; the second has one, but after 2000 characters. Both
    // must come out as an empty link.
    for (const std::string& sent : {std::string("qw://h:1/"), std::string(2000, 'x') + "\n"}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // A connect to a listening Unix socket completes before the other side accepts, so one
        // thread can play both parts. Shutting the writing side after the send gives Accept an end
        // of input instead of a wait for more.
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(sent.size()));
        ::shutdown(fd, SHUT_WR);
        ASSERT_TRUE(Readable(listener.Fd()));
        EXPECT_EQ(listener.Accept(), "");
        ::close(fd);
    }
}

TEST(LinkSocket, AFileOfThatNameIsNotReplaced) {
    SocketDir dir;
    const std::string path = dir.File("varn.link");
    std::ofstream(path) << "mine\n";
    CLinkListener listener;
    // Unlike a stale socket, a regular file makes Listen fail, and its contents must be untouched
    // afterwards.
    EXPECT_FALSE(listener.Listen(path));
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "mine\n");
}
