// A file that replaces its previous version only once it is completely
// written: the text goes to a temporary file beside the old one, which is
// renamed over it at the end, so a failed write never destroys the old file.
#pragma once

#include <cstdio>
#include <string>

class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file in the directory of path. False when it
    // cannot be created; the file at path is not touched then.
    bool Open(const char* path);
    // Appends text; a failure is remembered and makes Commit fail.
    void Write(const char* text);
    // Flushes the text to the disk and renames the temporary file over path.
    // False on any write, flush, sync, close or rename error: the temporary
    // file is removed and the file at path is left as it was.
    bool Commit();
    // Removes the temporary file without touching path.
    void Abandon();

private:
    std::string m_path;
    std::string m_tempPath;
    std::FILE* m_pFile = nullptr;
    bool m_bFailed = false;
};
