/*
 * Cuts the raw bytes before decoding, so colour codes use up part of the bound.
 */
#include "servers/PlayerNames.h"

#include "servers/QuakeName.h"

#include <cctype>

std::string FoldedName(std::string_view name) {
    std::string folded = PlainName(name.substr(0, kNameBytes));
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}
