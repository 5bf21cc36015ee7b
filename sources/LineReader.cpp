/*
 * Keeps a bounded copy of a text and hands it out line by line from a read position that SetText
 * puts back to the start.
 */
#include "sources/LineReader.h"

#include <cstring>

void CLineReader::SetText(const char* text) {
    const char* src = text ? text : "";
    const std::size_t n = strnlen(src, sizeof m_szText - 1);
    std::memcpy(m_szText, src, n);
    m_szText[n] = '\0';
    m_nLength = static_cast<int>(n);
    m_nPos = 0;
}

// The zero byte comes on top of nMax characters, so dest needs room for nMax + 1 bytes.
char* CLineReader::ReadLine(char* dest, int nMax) {
    int n = 0;
    while (n < nMax && !AtEnd()) {
        const char c = m_szText[m_nPos++];
        if (c == '\r')
            continue;
        dest[n++] = c;
        if (c == '\n')
            break;
    }
    dest[n] = '\0';
    return dest;
}
