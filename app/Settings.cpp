/*
 * Builds the default work directory from HOME; each call rewrites the returned buffer.
 */
#include "app/Settings.h"

#include <cstdlib>
#include <string>

const char* DefaultWorkDir() {
    static std::string dir;
    const char* home = std::getenv("HOME");
    dir = std::string(home ? home : "") + "/quake/";
    return dir.c_str();
}
