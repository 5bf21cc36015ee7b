// QuakeWorld status replies of any shape, in any number of datagrams.
#include "fuzz/QwStatusCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckQwStatus(data, size));
    return 0;
}
