// The watch's refresh: the listed servers probed again, quietly.
#pragma once

// Probes the servers of the shown lines without echo requests, then shows
// the list anew through the filter; the alerts of what the probes found are
// left for the caller to take (app/PeopleAlerts.h). False when another
// command runs, so nothing could start.
bool RefreshWatched();
