// What the Masters page may keep in a master's field.
#pragma once

// A host with a ":port" of 1 to 65535 after it, or with none.
bool MasterHostSettingValid(const char* pszText);
