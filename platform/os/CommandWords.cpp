/*
 * Scans the line once, gathering characters into a word that ends at an unquoted blank, tab,
 * newline or the end of the line. Quoted and plain pieces that touch join into one word: a'b c'd
 * gives "ab cd".
 */
#include "platform/os/CommandWords.h"

#include <cstring>

bool SplitCommandWords(const char* line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    // Tracked apart from the word's text, so that '' yields an empty word while a run of blanks
    // yields none.
    bool bInWord = false;
    const char* p = line;
    while (*p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\n') {
            if (bInWord)
                words.push_back(word);
            word.clear();
            bInWord = false;
            ++p;
        } else if (c == '\'') {
            const char* end = std::strchr(p + 1, '\'');
            if (!end)
                return false;
            word.append(p + 1, end);
            bInWord = true;
            p = end + 1;
        } else if (c == '"') {
            bInWord = true;
            ++p;
            for (;;) {
                if (*p == '\0')
                    return false;
                if (*p == '"') {
                    ++p;
                    break;
                }
                if (*p == '\\' && p[1] != '\0' && std::strchr("\"\\$`", p[1])) {
                    word += p[1];
                    p += 2;
                } else {
                    word += *p++;
                }
            }
        } else if (c == '\\' && p[1] != '\0') {
            word += p[1];
            bInWord = true;
            p += 2;
        } else {
            // A backslash that ends the line also lands here and is kept.
            word += c;
            bInWord = true;
            ++p;
        }
    }
    if (bInWord)
        words.push_back(word);
    return true;
}
