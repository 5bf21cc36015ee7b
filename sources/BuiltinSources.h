// The addresses of the four list services built into the program. Their hosts
// lie under the reserved ".invalid" domain, so a default run sends nothing.
#pragma once

constexpr const char* kVornakSource = "Servers@vornak.invalid";
constexpr const char* kEbriskSource = "http://ebrisk.invalid/servers.html";
constexpr const char* kOskrelSource = "quake@oskrel.invalid";
constexpr const char* kTepikSource = "http://tepik.invalid/quake/index.byname.html";
