// Profile files of any content: the first byte picks the key written, the
// rest is the file.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProfileCheck.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// One directory for the whole run, on a memory file system when there is
// one, since every input writes the file twice. Never freed, so the clean-up
// at exit can still name it.
const std::string& ProfileDir() {
    static const std::string* dir = [] {
        const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* d = new std::string(base + "/varn-fuzz-profile." + std::to_string(getpid()));
        std::filesystem::create_directories(*d);
        std::atexit([] { std::filesystem::remove_all(ProfileDir()); });
        return d;
    }();
    return *dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Require(fuzzcheck::CheckProfile(data, size, ProfileDir() + "/varn.ini"));
    return 0;
}
