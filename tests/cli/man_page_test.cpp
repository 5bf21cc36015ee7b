// The manual against the program: what varn-query(1) says is sent to a
// server is what a real run sends, read off a socket on loopback.
#include "tests/cli/QueryProgram.h"
#include "tests/common/TestSupport.h"
#include "tools/fixtures/LoopbackSocket.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The source tree, unless the run names a copy (the unprivileged pass).
fs::path SourceRoot() {
    if (const char* copy = std::getenv("VARN_SOURCE_DIR"); copy && *copy)
        return copy;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The text of a page's section, from its .SH line to the next.
std::string Section(const fs::path& page, const std::string& name) {
    std::ifstream in(page);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find(".SH " + name + "\n");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find("\n.SH ", start + 1) - start);
}

// The name the manual gives a request, by the bytes that start it.
std::string RequestName(const std::string& d) {
    const std::string oob = "\xFF\xFF\xFF\xFF";
    for (const char* word : {"getinfo", "getstatus", "status 183"})
        if (d.compare(0, oob.size() + std::strlen(word), oob + word) == 0)
            return word;
    if (d.size() == 12 && static_cast<unsigned char>(d[0]) == 0x80)
        return "12-byte";
    return "other: " + d;
}

} // namespace

TEST(ManPages, VarnQueryNamesEveryRequestItSendsAndNoOther) {
    const fs::path page = SourceRoot() / "man" / "varn-query.1.in";
    const std::string description = Section(page, "DESCRIPTION");
    ASSERT_FALSE(description.empty()) << page;

    std::uint16_t port = 0;
    const int fd = fixtures::BindLoopback(TestHost(1), 0, SOCK_DGRAM, &port);
    ASSERT_GE(fd, 0);
    QProcess query;
    query.start(QueryProgram(), {"--pings", "1", "--ping-wait", "100", "--query-wait", "100",
                                 QString::fromStdString(TestHost(1) + ":" + std::to_string(port))});
    ASSERT_TRUE(query.waitForFinished(60000)) << "varn-query did not end";
    ASSERT_EQ(query.exitCode(), 0) << query.readAllStandardError().toStdString();

    // Every datagram is in the socket's queue once the sender has ended.
    std::set<std::string> sent;
    char buffer[2048];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        sent.insert(RequestName(std::string(buffer, static_cast<std::size_t>(n))));
    ::close(fd);
    ASSERT_FALSE(sent.empty()) << "nothing came";
    for (const std::string& name : sent)
        EXPECT_NE(description.find(name), std::string::npos)
            << "sent, but not in the page: " << name;
    for (const char* name : {"getinfo", "getstatus", "status 183", "12-byte"})
        if (!sent.count(name)) {
            EXPECT_EQ(description.find(name), std::string::npos)
                << "in the page, but never sent: " << name;
        }
}
