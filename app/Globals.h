// State shared by the whole program.
#pragma once

#include "platform/os/RunControl.h"

extern int g_bStartAfterLoad;
