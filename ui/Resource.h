// Control and command numbers of the program's windows.
#pragma once

#include "app/Globals.h"

constexpr int IDC_SERVERLIST = 1000;
constexpr int IDC_STATUS = 1001;
constexpr int IDC_START = 1002;
constexpr int IDC_PROGRESS = 1003;
constexpr int IDC_CONFIGURE = 1007;
constexpr int IDC_REFRESH = 1019;
constexpr int IDC_LOAD = 1021;
constexpr int IDC_ADD = 1022;
constexpr int IDC_SAVE = 1023;
constexpr int IDC_DEL = 1024;

constexpr unsigned IDM_ABOUTBOX = 16;

// Timer messages the main window posts to itself when it opens.
constexpr int TIMER_LOAD = 1;
constexpr int TIMER_START = 2;
constexpr int TIMER_START_AFTER_LOAD = 3;
