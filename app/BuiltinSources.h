// The addresses of the four list services built into the program. Their hosts
// lie under the reserved ".invalid" domain, so a default run sends nothing.
#pragma once

constexpr const char* kVornakSource = "Servers@vornak.invalid";
constexpr const char* kEbriskSource = "http://ebrisk.invalid/servers.html";
constexpr const char* kOskrelSource = "quake@oskrel.invalid";
constexpr const char* kTepikSource = "http://tepik.invalid/quake/index.byname.html";

// The QuakeWorld hub's JSON list of every server it knows (sources/HubServers.h).
constexpr const char* kDefaultHubUrl = "https://hubapi.quakeworld.nu/v2/servers";
