// The reading of HTTPS replies over arbitrary bytes: head, status, headers,
// the chunked coding and redirect locations.
#include "fuzz/HttpResponseCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckHttpResponse(data, size));
    return 0;
}
