/*
 * Sets up what a benchmark measures on: a shown main window, a store of made-up but repeatable
 * records, and settings that ask no list source. The measurements are written straight into the
 * store's records, so filling it needs no probe.
 */
#include "bench/BenchSupport.h"
#include "servers/ServerLine.h"

#include "app/Settings.h"
#include "platform/os/BoundedText.h"
#include "probe/ProbeRun.h"
#include "servers/ServerList.h"
#include "ui/BrowserDlg.h"

#include <QApplication>

#include <memory>
#include <random>

namespace bench {

std::unique_ptr<CBrowserDlg> OpenWindow(CVarnContext& ctx) {
    auto window = std::make_unique<CBrowserDlg>(ctx);
    window->OnInitDialog();
    window->show();
    // Handles the events show() queued, so they do not fall into what the caller times next.
    QApplication::processEvents();
    return window;
}

void ClearServers(CServerList& servers) {
    while (servers.GetCount() > 0) {
        // Taken anew from the head each round, so no position is used after its record is removed.
        CServerList::POSITION pos = servers.GetHeadPosition();
        servers.RemoveServer(servers.GetNext(pos)->m_addr);
    }
}

void AddMeasuredServers(CServerList& servers, int n, unsigned seed) {
    static const char* const kMaps[] = {"e1m1", "dm4", "start", "aerowalk", "e4m7", "ctf1"};
    // The standard fixes this generator's sequence, so one seed gives the same numbers with any
    // library.
    std::mt19937 random(seed);
    for (int i = 0; i < n; ++i) {
        char address[16];
        // Record 70000 becomes 10.2.17.112. The longest dotted quad and its NUL just fill the 16
        // bytes.
        FormatText(address, sizeof address, "10.%d.%d.%d", 1 + i / 65536, (i / 256) % 256, i % 256);
        servers.AddServer(address);
        CServerInfo* info = servers.FindServer(address);
        info->m_nPing = static_cast<int>(random() % 1000);
        info->m_nTimeouts = static_cast<int>(random() % 5);
        info->m_strHostName = "Server " + std::to_string(random() % 100000);
        info->m_strMapName = kMaps[random() % std::size(kMaps)];
        info->m_nMaxPlayers = 8 + static_cast<int>(random() % 9);
        // The + 1 lets a server be full as well as empty.
        info->m_nPlayers = static_cast<int>(random() % (info->m_nMaxPlayers + 1));
        info->m_bNoResponse = random() % 10 == 0;
    }
}

std::vector<std::string> DisplayLines(const CServerList& servers) {
    std::vector<std::string> lines;
    char line[256];
    for (CServerList::POSITION pos = servers.GetHeadPosition(); pos;) {
        FormatServerLine(servers.GetNext(pos), line, sizeof line);
        lines.emplace_back(line);
    }
    return lines;
}

void UseNoSources(Settings& settings) {
    // Loaded first, so that the values set below win over the loaded ones.
    settings.Load();
    for (int Settings::*source :
         {&Settings::Vornak, &Settings::Ebrisk, &Settings::Oskrel, &Settings::Tepik,
          &Settings::Finger1, &Settings::Http1, &Settings::Http2, &Settings::Http3,
          &Settings::Master1, &Settings::Master2, &Settings::Master3, &Settings::QWMaster1,
          &Settings::QWMaster2, &Settings::QWMaster3})
        settings.*source = 0;
    settings.ServDown = settings.ServFull = settings.ServPing = settings.ServTime = 0;
    settings.ServEmpty = 0;
    settings.NbrPings = 4;
    settings.PingResp = 800;
    settings.QueryResp = 800;
    settings.MaxProbes = 200;
    settings.SendRate = kDefaultSendRate;
}

} // namespace bench
