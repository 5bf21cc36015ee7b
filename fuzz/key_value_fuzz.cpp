// Key/value texts of any shape.
#include "fuzz/KeyValueCheck.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckKeyValue(data, size));
    return 0;
}
