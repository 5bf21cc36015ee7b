/*
 * Forks a child that runs a test function in a world where DNS queries get no answer, and turns
 * its exit status into a test result. SilentNameServer builds that world inside the child and must
 * run there, since it changes the process's mounts and environment.
 */
#include "tests/common/NameServerChild.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

int SilentNameServer(const std::string& address) {
    // Private propagation keeps the later bind mount inside this namespace; on a shared root it
    // would also replace resolv.conf for the parent.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
        return 10;
    char path[] = "/tmp/varn-resolv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 11;
    // One attempt of 30 seconds outlasts the parent's 20-second limit, so a lookup cannot time out
    // by itself first.
    const std::string conf = "nameserver " + address + "\noptions timeout:30 attempts:1\n";
    const bool bWritten = write(fd, conf.data(), conf.size()) == static_cast<ssize_t>(conf.size());
    close(fd);
    if (!bWritten)
        return 12;
    if (mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return 13;
    // Only the name goes; the bind mount keeps the file readable as /etc/resolv.conf.
    unlink(path);
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return 14;
    // The socket stays open, and silent, until the child ends.
    unsetenv("VARN_TEST_NETWORK_GUARD");
    return 0;
}

void ExpectChildSucceeds(const std::function<int()>& fn) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and buffered output inherited from the test runner.
    if (child == 0)
        _exit(fn());
    int status = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // Waiting again after the kill reaps the child, so no zombie is left.
            waitpid(child, &status, 0);
            FAIL() << "the child did not end";
        }
        usleep(10000);
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // A root without mounts of its own (a chroot, say) cannot make the
    // child's world, which says nothing of the program.
    if (WEXITSTATUS(status) >= 10 && WEXITSTATUS(status) <= 14)
        GTEST_SKIP() << "no mount namespace with a resolv.conf of its own (step "
                     << WEXITSTATUS(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed (see the child's function)";
}
