/*
 * Leaves the whole check to MasterPortValid, adding no rule here.
 */
#include "app/MasterSetting.h"

#include "sources/MasterHost.h"

bool MasterHostSettingValid(const char* pszText) {
    return MasterPortValid(pszText);
}
