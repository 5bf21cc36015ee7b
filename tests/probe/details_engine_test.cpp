// The details against the real engine: Debian's darkplaces-server with two
// bots. The tiny game data of tools/fixtures/TinyQuakeGame starts a map but
// spawns no clients, so there are no players to show yet.
#include <gtest/gtest.h>

namespace {

TEST(DetailsEngineTest, DarkplacesServerWithTwoBots) {
    GTEST_SKIP() << "the tiny game data spawns no bots: the real-engine details test waits for "
                    "QuakeC that adds two";
}

} // namespace
