// scripts/deps on a machine that has every program but one, and no apt-get:
// it must name what is missing and the Debian package that brings it, as a
// fresh Debian root lacks it.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source tree, unless the run names a copy (the unprivileged pass).
fs::path SourceRoot() {
    if (const char* copy = std::getenv("VARN_SOURCE_DIR"); copy && *copy)
        return copy;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// A directory of links to every program of the usual places but those left
// out, to stand as the whole PATH.
void LinkProgramsBut(const fs::path& bin, const std::vector<std::string>& leftOut) {
    fs::create_directories(bin);
    for (const char* dir :
         {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end())
                continue;
            std::error_code linkError;
            fs::create_symlink(e.path(), bin / name, linkError); // the first place wins
        }
    }
}

struct MissingCase {
    const char* need;
    const char* program;
    const char* package;
};

class DepsMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(DepsMissing, NamesTheProgramAndItsPackage) {
    const MissingCase& c = GetParam();
    const fs::path script = SourceRoot() / "scripts" / "deps";
    ASSERT_TRUE(fs::exists(script)) << script;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const fs::path root = scratch.path().toStdString();
    LinkProgramsBut(root / "bin", {c.program, "apt-get", "sudo"});
    fs::create_directories(root / "home");

    QProcess deps;
    QProcessEnvironment env;
    env.insert("PATH", QString::fromStdString((root / "bin").string()));
    env.insert("HOME", QString::fromStdString((root / "home").string()));
    env.insert("TMPDIR", scratch.path());
    env.insert("LANG", "C");
    deps.setProcessEnvironment(env);
    deps.start("/bin/bash", {QString::fromStdString(script.string()), c.need});
    ASSERT_TRUE(deps.waitForFinished(300000)) << "scripts/deps did not end";
    const std::string err = deps.readAllStandardError().toStdString();
    EXPECT_EQ(deps.exitCode(), 1) << err;
    EXPECT_NE(err.find(std::string("program ") + c.program), std::string::npos) << err;
    const std::size_t debian = err.find("(on Debian: ");
    ASSERT_NE(debian, std::string::npos) << err;
    const std::string packages =
        " " + err.substr(debian + 12, err.find(')', debian) - debian - 12) + " ";
    EXPECT_NE(packages.find(std::string(" ") + c.package + " "), std::string::npos) << err;
}

// CPack's .deb generator runs file on what it packs, and dpkg-shlibdeps for
// the package's dependencies; the checks before it validate the data files.
INSTANTIATE_TEST_SUITE_P(Package, DepsMissing,
                         ::testing::Values(MissingCase{"package", "file", "file"},
                                           MissingCase{"package", "dpkg-shlibdeps", "dpkg-dev"},
                                           MissingCase{"package", "desktop-file-validate",
                                                       "desktop-file-utils"}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             std::string name = info.param.program;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
