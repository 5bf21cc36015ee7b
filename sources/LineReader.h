// Reads a text line by line from its own copy of it.
#pragma once

class CLineReader {
public:
    // Copies the text up to its first zero byte (at most 65,535 characters).
    void SetText(const char* text);
    // Fills dest with the next line of at most nMax characters and a zero
    // byte; carriage returns are dropped, a line feed stays and ends the line.
    char* ReadLine(char* dest, int nMax);
    int AtEnd() const { return m_nPos >= m_nLength ? 1 : 0; }

    int m_nLength = 0;
    int m_nPos = 0;
    char m_szText[65536] = {};
};
