// getserversExtResponse replies of any shape, in any number of datagrams:
// entries of both families after the header.
#include "fuzz/MasterReplyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckMasterReply(data, size, true));
    return 0;
}
