// Player-information replies of any shape.
#include "fuzz/DetailsCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckPlayerInfo(data, size));
    return 0;
}
