// infoResponse datagrams of any shape.
#include "fuzz/InfoCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckInfoResponse(data, size));
    return 0;
}
