// A real DarkPlaces dedicated server on loopback for the tests, on game data
// made for it: QuakeC compiled with fteqcc and a generated map. It ends with
// the object, and by itself after a few seconds in any case.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

class CDarkPlacesServer {
public:
    CDarkPlacesServer() = default;
    ~CDarkPlacesServer();
    CDarkPlacesServer(const CDarkPlacesServer&) = delete;
    CDarkPlacesServer& operator=(const CDarkPlacesServer&) = delete;

    // Whether Debian's darkplaces-server and fteqcc are there.
    static bool Available();

    // Before Start: the server heartbeats to this master alone ("[::1]:port")
    // instead of staying off every list.
    void SetMaster(const std::string& hostText) { m_master = hostText; }

    // Builds the game data and starts the server on address and a free port,
    // waiting until it listens; false with the reason in why.
    bool Start(const char* address, const char* hostName, int nMaxPlayers, bool bTwoBots,
               std::string& why);
    std::uint16_t Port() const { return m_nPort; }
    // What the server printed so far.
    std::string Log();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_log;
    std::uint16_t m_nPort = 0;
    std::string m_master;
};
