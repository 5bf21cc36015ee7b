// The kernel's word that a file has been read: a write or a look at its
// name is no reading, an open and close for reading is.
#include "platform/os/FileReadWatch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

TEST(FileReadWatch, OnlyAReadingThatEndedCounts) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("once.cfg")).toStdString();
    std::ofstream(path) << "password \"x\"\n";
    CFileReadWatch watch(path);
    ASSERT_TRUE(watch.Ok());
    EXPECT_FALSE(watch.WasRead());
    std::ofstream(path, std::ios::app) << "more\n";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_FALSE(watch.WasRead()) << "a write and a stat are no reading";
    {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
    }
    EXPECT_TRUE(watch.WasRead(20000));
    EXPECT_TRUE(watch.WasRead()) << "and stays read";

    CFileReadWatch missing(path + ".none");
    EXPECT_FALSE(missing.Ok());
    EXPECT_FALSE(missing.WasRead());
}
