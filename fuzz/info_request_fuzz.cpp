// getinfo requests from any random bytes, and any text offered as a challenge.
#include "fuzz/InfoCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckInfoRequest(data, size));
    return 0;
}
