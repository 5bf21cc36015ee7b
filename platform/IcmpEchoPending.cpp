// Echo facility not built yet.
#include "platform/IcmpEcho.h"

std::unique_ptr<CIcmpLibrary> LoadIcmpLibrary() {
    return nullptr;
}
