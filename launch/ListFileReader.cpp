/*
 * Splits a file into tokens one byte at a time, collecting each in the caller's buffer and passing
 * it on at the next separator. The buffer is reused, so onToken must copy what it wants to keep.
 */
#include "launch/ListFileReader.h"

namespace {
// Locale-independent, so bytes above 127 always belong to a token.
bool IsSeparator(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
}
} // namespace

int ReadListTokens(std::FILE* file, char* buffer, std::size_t size,
                   const std::function<bool(const char*)>& onToken) {
    if (!file || !buffer || size == 0)
        return 0;
    int nSkipped = 0;
    std::size_t n = 0;
    bool bInToken = false;
    bool bTooLong = false;
    bool bGoOn = true;
    auto endToken = [&] {
        // Runs of separators end here without a token, so onToken never gets an empty text.
        if (bInToken) {
            if (bTooLong) {
                ++nSkipped;
            } else {
                buffer[n] = '\0';
                bGoOn = onToken(buffer);
            }
        }
        n = 0;
        bInToken = false;
        bTooLong = false;
    };
    int c;
    while (bGoOn && (c = std::getc(file)) != EOF) {
        if (IsSeparator(c)) {
            endToken();
            continue;
        }
        bInToken = true;
        // With size 4, three characters are stored and a fourth marks the token too long.
        if (n + 1 < size)
            buffer[n++] = static_cast<char>(c);
        else
            bTooLong = true;
    }
    // The last token may end at the file's end without a separator.
    if (bGoOn)
        endToken();
    return nSkipped;
}
