/*
 * Adds received bytes to a list text, cutting what exceeds the limit and rewriting NULs only in
 * the part just added.
 */
#include "sources/ListText.h"

std::size_t AppendListText(std::string& text, const char* data, std::size_t size,
                           std::size_t limit) {
    // Text already past the limit gets no room; the unsigned subtraction would wrap there.
    const std::size_t room = text.size() < limit ? limit - text.size() : 0;
    const std::size_t n = size < room ? size : room;
    const std::size_t from = text.size();
    text.append(data, n);
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == '\0')
            text[i] = '\n';
    return n;
}
