// A people file (favourites, the join history) that was there but could not
// be read, and why: it is never written over until the user agrees.
#pragma once

#include <string>

struct HeldPeopleFile {
    bool bHeld = false;
    std::string reason;
};
