#include "app/CommandGuard.h"

namespace {
bool g_bRunning = false;
} // namespace

CCommandScope::CCommandScope() : m_bOwner(!g_bRunning) {
    g_bRunning = true;
}

CCommandScope::~CCommandScope() {
    if (m_bOwner)
        g_bRunning = false;
}

bool CommandRunning() {
    return g_bRunning;
}
