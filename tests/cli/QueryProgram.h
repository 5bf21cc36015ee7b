// Where the varn-query under test is: the build's own, unless the test run
// names a copy (the unprivileged pass runs copies the build tree's owner may
// not let it reach).
#pragma once

#include <QString>

#include <cstdlib>

inline QString QueryProgram() {
    const char* copy = std::getenv("VARN_QUERY_PROGRAM");
    return copy && *copy ? QString::fromLocal8Bit(copy) : QStringLiteral(VARN_QUERY_PATH);
}
