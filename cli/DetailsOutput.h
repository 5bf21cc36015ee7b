// What varn-query prints for one server's details.
#pragma once

#include "probe/ServerDetails.h"

#include <string>

// The server, then its players and its rules, as lines of text.
std::string DetailsText(const ServerDetails& details);
// One JSON object on one line.
std::string DetailsJson(const ServerDetails& details);
