// "Filtering" page: which measured servers the list shows.
#pragma once

#include "ui/SheetPage.h"

#include <string>

class QComboBox;

class CFilteringPage : public CSheetPage {
    Q_OBJECT

public:
    CFilteringPage();

    int ServDown = 0;
    int ServTime = 0;
    int ServFull = 0;
    int PingTime = 0;
    int TimeOuts = 0;
    int ServPing = 0;
    int MapStart = 0;
    std::string MapName;
    int ServEmpty = 0;
    int AddrFamily = 0; // both, IPv4 only, IPv6 only
    int MatchOn = 0;
    int ModeOnly = 0;
    std::string ModeName;
    int ShowRelays = 0;
    std::string Countries;
    int Continent = 0; // every continent, or one of the six

    QComboBox* FamilyBox() const { return m_pFamily; }
    QComboBox* ContinentBox() const { return m_pContinent; }

    // The record keeps three characters of the map-name prefix.
    static constexpr int kMapNameLimit = 3;
    static constexpr int kModeNameLimit = 15;
    // The profile's field: room for a score of codes.
    static constexpr int kCountriesLimit = 63;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QComboBox* m_pFamily = nullptr;
    QComboBox* m_pContinent = nullptr;
};
