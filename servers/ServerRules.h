// Reading one rule of a record by its key.
#pragma once

#include "servers/ServerInfo.h"

#include <string>

// The value of the first rule named key, or null when the record has none.
const std::string* RuleValue(const CServerInfo& info, const char* key);
