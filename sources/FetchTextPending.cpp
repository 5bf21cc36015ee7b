// Text fetch not built yet.
#include "sources/FetchText.h"

int FetchText(char*, const char*, int, const char*, int, const char*) {
    return 0;
}
