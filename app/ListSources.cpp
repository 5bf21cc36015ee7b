/*
 * Joins the source switches, and asks about the masters only when all are off.
 */
#include "app/ListSources.h"

#include "app/FetchMasters.h"
#include "app/Settings.h"

bool AnySourceEnabled(const Settings& s) {
    return s.Vornak || s.Ebrisk || s.Oskrel || s.Tepik || s.Finger1 || s.Http1 || s.Http2 ||
           s.Http3 || s.Hub || AnyMasterEnabled(s);
}
