// A real QuakeWorld server (Debian's mvdsv with the ktx game) on loopback
// for the tests, on a generated map. It listens on every local address on a
// port of its own, may heartbeat to a master the test names, and ends with
// the object, and by itself after a few seconds in any case.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

class CMvdsvServer {
public:
    CMvdsvServer() = default;
    ~CMvdsvServer();
    CMvdsvServer(const CMvdsvServer&) = delete;
    CMvdsvServer& operator=(const CMvdsvServer&) = delete;

    // Whether Debian's mvdsv and ktx are there.
    static bool Available();

    // Writes the game data and starts the server on a free port, waiting
    // until its map runs; pszMaster ("a.b.c.d:port") gets its heartbeats
    // when given. False with the reason in why.
    bool Start(const char* hostName, const char* pszMaster, std::string& why);
    // Console commands given on its command line before the map, e.g.
    // {"+password", "x"}; set before Start.
    void SetExtraArgs(const QStringList& args) { m_extra = args; }
    std::uint16_t Port() const { return m_nPort; }
    std::string Log();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_log;
    QStringList m_extra;
    std::uint16_t m_nPort = 0;
};
