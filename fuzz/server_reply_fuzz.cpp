// Server-information replies of any shape.
#include "fuzz/ReplyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckServerReply(data, size));
    return 0;
}
