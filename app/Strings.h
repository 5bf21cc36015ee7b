// The program's string table.
#pragma once

#include "VarnVersion.h"

constexpr int IDS_ABOUTBOX = 101;
constexpr int IDS_SOCKETS_INIT_FAILED = 103;
constexpr int IDS_ICMP_UNAVAILABLE = 104;
constexpr int IDS_PROPSHT_CAPTION = 105;
constexpr int IDS_NO_SELECTION = 106;
constexpr int IDS_ALREADY_RUNNING = 107;

// The text of a string, or "" for a number the table does not hold.
const char* LoadString(int id);

constexpr const char* kVersionText = "Varn " VARN_VERSION;
