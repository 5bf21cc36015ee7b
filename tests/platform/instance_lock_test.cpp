// The instance lock on real files: made with its directories on a first
// start, refused to a second holder while the first lives, free again after.
#include "platform/os/InstanceLock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

TEST(InstanceLock, FirstHolderWinsUntilItEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string profile = dir.filePath("config/varn/varn.ini").toStdString();
    const std::string path = InstanceLockPath(profile);
    EXPECT_EQ(path, dir.filePath("config/varn/varn.lock").toStdString());

    auto first = std::make_unique<CInstanceLock>(path);
    EXPECT_EQ(first->GetState(), CInstanceLock::State::Held) << first->Error();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        // A lock of its own open file, as another process would take it.
        const CInstanceLock second(path);
        EXPECT_EQ(second.GetState(), CInstanceLock::State::HeldElsewhere);
    }
    EXPECT_EQ(first->GetState(), CInstanceLock::State::Held) << "the refused one took it away";
    first.reset();
    const CInstanceLock again(path);
    EXPECT_EQ(again.GetState(), CInstanceLock::State::Held) << again.Error();
}

// What is no regular file at the lock's place is neither followed, opened
// for long nor locked: the start goes on without a lock (its state tells).
TEST(InstanceLock, ALinkOrAFifoInItsPlaceIsNoLock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.filePath("elsewhere").toStdString();
    const std::string link = dir.filePath("link/varn.lock").toStdString();
    const std::string fifo = dir.filePath("fifo/varn.lock").toStdString();
    ASSERT_EQ(::mkdir(dir.filePath("link").toLocal8Bit().constData(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.filePath("fifo").toLocal8Bit().constData(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {link, fifo}) {
        SCOPED_TRACE(path);
        const CInstanceLock lock(path);
        EXPECT_EQ(lock.GetState(), CInstanceLock::State::Unavailable);
    }
    struct stat st {};
    EXPECT_NE(::stat(target.c_str(), &st), 0) << "the link was followed";
}
