// Address extraction over arbitrary list texts.
#include "fuzz/ExtractCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckExtractAddresses(data, size));
    return 0;
}
