// A file that replaces its previous version only once it is completely
// written: the text goes to a temporary file beside the old one, which is
// renamed over it at the end, so a failed write never destroys the old file.
// A symbolic link at the path is followed: its target is replaced and the
// link stays a link. The old file's permission bits are kept; a new file
// gets the umask's.
#pragma once

#include <cstdio>
#include <string>

class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file in the directory of the file that path
    // names, "NAME.tmp.PID.N", after removing those of earlier saves whose
    // process no longer runs. False when it cannot be created; the file at
    // path is not touched then.
    bool Open(const char* path);
    // Appends text; a failure is remembered and makes Commit fail.
    void Write(const char* text);
    // Appends every byte of text, NULs included.
    void Write(const std::string& text);
    // Flushes the text to the disk and renames the temporary file over the
    // target. False on any write, flush, sync, close or rename error: the
    // temporary file is removed and the file at path is left as it was.
    bool Commit();
    // Removes the temporary file without touching path.
    void Abandon();

    // The errno of the first failure of Open, Write or Commit; 0 without one.
    int Error() const { return m_nError; }
    // The file that Commit replaces: path with its links followed.
    const std::string& TargetPath() const { return m_path; }

private:
    void Fail(int nError);

    std::string m_path;
    std::string m_tempPath;
    std::FILE* m_pFile = nullptr;
    int m_nError = 0;
};
