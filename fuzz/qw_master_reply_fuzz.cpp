// QuakeWorld master list replies of any shape, in any number of datagrams.
#include "fuzz/QwMasterReplyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckQwMasterReply(data, size));
    return 0;
}
