// A player on a server and a rule of a server, as the record keeps them.
#pragma once

#include <string>

struct ServerPlayer {
    std::string name; // raw bytes as the server sent them
    std::string team; // "" when the server tells none
    int nFrags = 0;
    int nSeconds = -1; // time on the server, -1 when not told
    int nPing = -1;    // -1 when not told
    int nShirt = -1;   // colour rows 0 to 15, -1 when not told
    int nPants = -1;
    bool bSpectator = false;
    bool bBot = false;
};

struct ServerRule {
    std::string key;
    std::string value;
};
