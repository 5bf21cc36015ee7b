// Server list files of any content.
#include "fuzz/ListFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckListFile(data, size));
    return 0;
}
