// The details against the real engine: Debian's darkplaces-server with two
// bots needs tiny game data of its own, which this tree does not carry yet.
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DetailsEngineTest, DarkplacesServerWithTwoBots) {
    const std::filesystem::path data =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" /
        "darkplaces";
    if (!std::filesystem::is_directory(data))
        GTEST_SKIP() << "no game data for darkplaces-server in tools/darkplaces: the real-engine "
                        "details test waits for it";
    GTEST_SKIP() << "game data found, but the bot set-up is not wired into this test yet";
}

} // namespace
