// Whole-file replacement: permissions, links and failures, on real files.
#include "platform/os/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Saves through CAtomicFile into a temporary directory of its own and checks the outcome with
// plain system calls and streams. A save opens the target, writes, and replaces the old file only
// when the commit succeeds. The tests compare the text, the mode and the directory's entries, so a
// stray temporary file shows up as an extra name. Some change process-wide state, such as the
// umask, the file size limit and a signal handler, and put it back before they end.
class AtomicFileTest : public ::testing::Test {
protected:
    std::string At(const char* name) const {
        return m_dir.filePath(QLatin1String(name)).toStdString();
    }
    // Reads bytes as they are, NULs included. A missing file gives an empty text, not a failure.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next step looks.
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The result of the write isn't looked at: a write that failed has to show in the commit.
    static bool Replace(const std::string& path, const std::string& text) {
        CAtomicFile file;
        if (!file.Open(path.c_str()))
            return false;
        file.Write(text);
        return file.Commit();
    }
    // The mask keeps the permission bits and drops the file type. A failed stat is reported and
    // gives 0.
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    // Names come sorted, so tests can compare whole lists. QDir::System is needed to list links
    // whose target doesn't exist, such as loop.dat.
    QStringList Entries(const char* sub = ".") const {
        return QDir(m_dir.filePath(QLatin1String(sub)))
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System, QDir::Name);
    }
    QTemporaryDir m_dir;
};

// Sets the umask for one test and puts the old one back.
struct ScopedUmask {
    // Setting a umask returns the one before it, which is the only way it is learnt here. It holds
    // for the whole process, hence the destructor.
    explicit ScopedUmask(mode_t mask) : old(umask(mask)) {}
    ~ScopedUmask() { umask(old); }
    mode_t old;
};

TEST_F(AtomicFileTest, AnOldFileKeepsItsModeAndANewOneFollowsTheUmask) {
    // A new file asks for 0666, and 027 takes that down to 0640. The old file is given 0600, so a
    // mode kept can't be mistaken for one made anew.
    ScopedUmask mask(027);
    const std::string old = At("Varn.dat");
    Put(old, "127.0.0.1\n");
    ASSERT_EQ(chmod(old.c_str(), 0600), 0);
    ASSERT_TRUE(Replace(old, "127.0.0.2\n"));
    EXPECT_EQ(Read(old), "127.0.0.2\n");
    EXPECT_EQ(Mode(old), 0600u);

    const std::string fresh = At("new.dat");
    ASSERT_TRUE(Replace(fresh, "x"));
    EXPECT_EQ(Mode(fresh), 0640u);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Varn.dat"), QStringLiteral("new.dat")}));
}

TEST_F(AtomicFileTest, ALinkStaysALinkAndItsTargetIsReplaced) {
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("real"))));
    // pointsTo is the text stored in the link; target is the file that must receive the new text
    // in the end.
    struct Case {
        const char* what;
        const char* link;
        std::string pointsTo;
        const char* target;
    };
    const Case cases[] = {
        {"relative", "rel.dat", "real/a.dat", "real/a.dat"},
        {"absolute", "abs.dat", At("real/b.dat"), "real/b.dat"},
        {"link to a link", "chain.dat", "rel.dat", "real/a.dat"},
        {"target not there yet", "dangling.dat", "real/c.dat", "real/c.dat"},
    };
    Put(At("real/a.dat"), "old a");
    Put(At("real/b.dat"), "old b");
    // All links are made before any save, since chain.dat leads through rel.dat to real/a.dat.
    for (const Case& c : cases)
        ASSERT_EQ(symlink(c.pointsTo.c_str(), At(c.link).c_str()), 0) << c.what;
    for (const Case& c : cases) {
        const std::string text = std::string("new through ") + c.link;
        ASSERT_TRUE(Replace(At(c.link), text)) << c.what;
        // lstat looks at the link itself, where stat would follow it and report on the target.
        struct stat st {};
        ASSERT_EQ(lstat(At(c.link).c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
        EXPECT_EQ(Read(At(c.target)), text) << c.what;
    }
    EXPECT_EQ(Entries("real"), (QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat"),
                                            QStringLiteral("c.dat")}));
}

TEST_F(AtomicFileTest, FailuresGiveTheirReasonAndLeaveNothingBehind) {
    const std::string loop = At("loop.dat");
    ASSERT_EQ(symlink("loop.dat", loop.c_str()), 0);
    const std::string dir = At("dir.dat");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    struct Case {
        const char* what;
        std::string path;
        bool opens;
        int error;
    };
    // The first two fail at Open. A directory in the way lets Open succeed and shows only at the
    // commit, as a file can't be renamed onto a directory.
    const Case cases[] = {
        {"missing directory", At("none/Varn.dat"), false, ENOENT},
        {"link to itself", loop, false, ELOOP},
        {"a directory in the way", dir, true, EISDIR},
    };
    for (const Case& c : cases) {
        CAtomicFile file;
        EXPECT_EQ(file.Open(c.path.c_str()), c.opens) << c.what;
        // Writing and committing after a failed Open must do no harm, and must keep the reason
        // Open gave.
        file.Write("text");
        EXPECT_FALSE(file.Commit()) << c.what;
        EXPECT_EQ(file.Error(), c.error) << c.what << ": " << strerror(file.Error());
    }
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("dir.dat"), QStringLiteral("loop.dat")}));
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesTheOldFile) {
    const std::string path = At("Varn.dat");
    Put(path, "old\n");
    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        // The length is given because a C string would end at the NUL, after 3 of the 15 bytes.
        file.Write(std::string("new\0with a NUL\n", 15));
    }
    EXPECT_EQ(Read(path), "old\n");
    ASSERT_TRUE(Replace(path, std::string("new\0with a NUL\n", 15)));
    EXPECT_EQ(Read(path), std::string("new\0with a NUL\n", 15));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Varn.dat")});
}

// A write that fails, at once or only when the buffer goes out at the
// commit, never leads to the rename: the old file stays whole, and nothing
// is left beside it. The file size limit makes every write past it fail
// with EFBIG, for root too.
TEST_F(AtomicFileTest, AFailedWriteNeverReplacesTheOldFile) {
    const std::string path = At("Varn.dat");
    // 256 KiB is far beyond the 4096 bytes allowed below.
    const std::string big(256 * 1024, 'x');
    struct Case {
        const char* what;
        rlim_t limit; // bytes a file may take while the case writes
        std::function<void(CAtomicFile&)> write;
    };
    // The small text is 9 bytes and fits the buffer, so with a limit of 0 it fails only when
    // flushed. In the last case a later write that fits must not hide the earlier failure.
    const Case cases[] = {
        {"a write beyond the limit", 4096, [&](CAtomicFile& f) { f.Write(big); }},
        {"a text beyond the limit", 4096, [&](CAtomicFile& f) { f.Write(big.c_str()); }},
        {"a small write that fails only at the flush", 0,
         [](CAtomicFile& f) { f.Write("10.0.0.1\n"); }},
        {"a failed write followed by one that fits", 4096,
         [&](CAtomicFile& f) {
             f.Write(big);
             f.Write("10.0.0.1\n");
         }},
    };
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ would end the process. Ignored, the write returns EFBIG instead.
    void (*oldSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file is written before the limit drops, or this too would fail.
        Put(path, "old\n");
        CAtomicFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        struct rlimit limited = old;
        // Only the soft limit is lowered, so it can be raised again without privileges.
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        c.write(file);
        // Both results are kept and the limit is lifted before anything is checked, so that a
        // failure report can still be written to a file.
        const bool bCommitted = file.Commit();
        const int nError = file.Error();
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_FALSE(bCommitted);
        EXPECT_EQ(nError, EFBIG) << strerror(nError);
        EXPECT_EQ(Read(path), "old\n");
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("Varn.dat")});
    }
    std::signal(SIGXFSZ, oldSignal);
}

// The temporary files of saves that were killed go with the next save of
// the same file; a running process's, this one's and other files' stay.
TEST_F(AtomicFileTest, ASaveRemovesTheLeftoversOfDeadSavesOnly) {
    // This child ends at once and is waited for, so its number no longer belongs to a process;
    // unreaped, it would linger as a zombie.
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t live = fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        // The child's own copy of the write end must go, or its read would never see the end of
        // the pipe.
        close(hold[1]);
        char c;
        // Runs until the test closes its end.
        while (read(hold[0], &c, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(hold[0]);
    const std::string d = std::to_string(dead);
    const std::string l = std::to_string(live);
    const std::string self = std::to_string(getpid());
    struct Case {
        std::string name;
        bool bStays;
    };
    // Only the exact form goes: this file's name, a dead process's number and a further number. A
    // missing or empty last part, an extra suffix or a letter before the number keeps the file.
    const std::vector<Case> cases = {
        {"Varn.dat.tmp." + d + ".1", false},     {"Varn.dat.tmp." + d + ".67", false},
        {"Varn.dat.tmp." + l + ".1", true},      {"Varn.dat.tmp." + self + ".999", true},
        {"Other.dat.tmp." + d + ".1", true},     {"Varn.dat.tmp." + d, true},
        {"Varn.dat.tmp." + d + ".1.keep", true}, {"Varn.dat.tmp.x" + d + ".1", true},
        {"Varn.dat.tmp." + d + ".", true},
    };
    Put(At("Varn.dat"), "old\n");
    for (const Case& c : cases)
        Put(At(c.name.c_str()), "part");
    // The live child must still be running during this save. A failure here doesn't end the test,
    // so the child is still released and reaped.
    EXPECT_TRUE(Replace(At("Varn.dat"), "new\n"));
    // Closing the last write end lets the child's read return, and it exits.
    close(hold[1]);
    waitpid(live, nullptr, 0);
    EXPECT_EQ(Read(At("Varn.dat")), "new\n");
    const QStringList entries = Entries();
    for (const Case& c : cases)
        EXPECT_EQ(entries.contains(QString::fromStdString(c.name)), c.bStays) << c.name;
}

} // namespace
