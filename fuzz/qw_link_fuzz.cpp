// A qw:// link of any shape, as a browser hands it over.
#include "fuzz/QwLinkCheck.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckQwLink(data, size));
    return 0;
}
