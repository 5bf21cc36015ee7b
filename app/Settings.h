// Every value that the user can adjust, named after its profile key.
#pragma once

struct Settings {
    int Vornak;
    int Ebrisk;
    int Oskrel;
    int Tepik;
    int Finger1;
    int Http1;
    int Http2;
    int Http3;
    int Hub; // the QuakeWorld hub's list (HubUrl) read as a source
    int ServDown;
    int ServFull;
    int ServPing;
    int ServTime;
    int TermVarn;
    int DisConA;
    int PingLoad;
    int AutoSave;
    int AutoStart;
    int AutoLoad;
    int MapStart;
    int QScript;
    int PingTime;
    int TimeOuts;
    int NbrPings;
    int PingResp;
    int QueryResp;
    int MaxProbes;      // servers probed at once
    int SendRate;       // packets sent per second
    int ServEmpty;      // hide servers without players
    int ShowRelays;     // qwfwd proxies and QTV relays listed beside the games
    int MatchOn;        // only servers whose match is being played
    int ModeOnly;       // only servers of the mode ModeName
    int AddrFamily;     // an AddressFamilyFilter: the servers of which family are shown
    int SortColumn;     // a SortColumn of servers/ServerOrder.h
    int SortDescending; // the list's order reversed
    int WindowX;        // the main window's place; a width of 0: none kept yet
    int WindowY;
    int WindowW;
    int WindowH;
    int Master1; // master servers asked after the list sources
    int Master2;
    int Master3;
    int FriendsFirst; // servers with a friend on them sorted first
    int Notify;       // desktop notifications of friends and favourites
    int FavOnly;      // only favourites shown
    int FavFirst;     // favourites sorted first
    int NotifyCount;  // a favourite reaching this many players is told; 0: never
    int CountBots;    // bots count as players in the list, its order and filter
    int WatchMinutes; // the list probed again every so many minutes; 0: never
    int Continent;    // only servers there shown: a value of app/CountryFilter.h, 0 every one
    int QWMaster1;    // QuakeWorld masters, asked with the others
    int QWMaster2;
    int QWMaster3;
    char WorkDir[256];
    char UserFing[256];
    char UserHttp1[256];
    char UserHttp2[256];
    char UserHttp3[256];
    char HubUrl[256];
    char CmdLine[256];
    char MapName[4];
    char ModeName[16]; // a match's mode, as KTX tells it ("4on4"), any case
    char DisConK[4];
    char MasterHost1[256]; // host name or address, with an optional ":port"
    char MasterHost2[256];
    char MasterHost3[256];
    char MasterGames[256];   // the game names asked for, blank-separated
    char Friends[4096];      // names separated by commas (servers/FriendList.h)
    char QWMasterHost1[256]; // as MasterHost1; port 27000 without one
    char QWMasterHost2[256];
    char QWMasterHost3[256];
    char QWCmdLine[256]; // the QuakeWorld client, found as CmdLine is
    char DPCmdLine[256]; // the client of DarkPlaces-family servers, found so too
    char Countries[64];  // two-letter codes: only their servers shown; "" every country

    void Load();
    // Writes every key in one replacement of the profile file; false when
    // it could not be written, with the errno in *pnError.
    bool Save(int* pnError = nullptr);
};

// Defaults of the settings whose values depend on the machine.
const char* DefaultWorkDir();
constexpr const char* kDefaultCmdLine = "quakespasm";
constexpr const char* kDefaultUserHttp1 = "http://varn.invalid/quake/quake.html";
constexpr const char* kDefaultMasterHost1 = "master.frag-net.com";
constexpr const char* kDefaultMasterHost2 = "dpmaster.deathmask.net";
constexpr const char* kDefaultMasterHost3 = "dpmaster.tchr.no";
constexpr const char* kDefaultMasterGames = "DarkPlaces-Quake FTE-Quake";
constexpr const char* kDefaultQWMasterHost1 = "master.quakeworld.nu";
constexpr const char* kDefaultQWMasterHost2 = "master.quakeservers.net";
constexpr const char* kDefaultQWMasterHost3 = "qwmaster.fodquake.net";
constexpr const char* kDefaultQWCmdLine = "ezquake";
// The client of Debian's darkplaces package.
constexpr const char* kDefaultDPCmdLine = "darkplaces";
