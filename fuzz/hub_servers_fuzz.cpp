// The hub's JSON list of servers, of any shape.
#include "fuzz/HubServersCheck.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckHubServers(data, size));
    return 0;
}
