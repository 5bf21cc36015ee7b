// What reading a QuakeWorld status reply must hold for any datagrams: the
// joined text keeps its bounds and holds no NUL, a reply read keeps its caps
// and its fields their widths, and the record it fills counts as players
// exactly the clients that are no spectators. Nothing past a datagram's end
// is read.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "probe/QwStatus.h"
#include "probe/ServerDetails.h"
#include "servers/KeyValueReader.h"

#include <string>

namespace fuzzcheck {

// The input: datagrams, each its length in two bytes (high first) and its
// bytes; a last one cut short is taken as it is.
inline std::string CheckQwStatus(const std::uint8_t* data, std::size_t size) {
    CQwStatusText text;
    InputDatagrams datagrams(data, size);
    int nTaken = 0;
    while (datagrams.Next()) {
        const bool bWasFull = text.Full();
        const std::size_t nBefore = text.Text().size();
        const bool bTaken = text.Take(datagrams.Data(), datagrams.Size());
        if (bWasFull && (bTaken || text.Text().size() != nBefore))
            return "a full reply took more";
        nTaken += bTaken ? 1 : 0;
    }
    if (nTaken > CQwStatusText::kMaxDatagrams || text.Datagrams() != nTaken)
        return "more datagrams than the bound";
    if (text.Text().size() > CQwStatusText::kMaxBytes)
        return "a text past its bound";
    if (text.Text().find('\0') != std::string::npos)
        return "a NUL in the joined text";
    QwStatus status;
    if (!ParseQwStatus(text.Text(), status))
        return {};
    if (status.rules.size() > static_cast<std::size_t>(kMaxRules) ||
        status.clients.size() > QwStatus::kMaxClients)
        return "past the caps";
    for (const ServerRule& rule : status.rules)
        if (rule.key.empty() || rule.key.size() > CKeyValueReader::kMaxKeySize ||
            rule.value.size() > CKeyValueReader::kMaxValueSize)
            return "a rule past its width";
    int nPlaying = 0;
    for (const QwClientLine& c : status.clients) {
        for (const std::string* field : {&c.name, &c.skin, &c.team})
            if (field->size() > 64 || field->find_first_of("\"\n") != std::string::npos)
                return "a client field past its width or with a quote or line feed";
        if (c.top < 0 || c.top > 15 || c.bottom < 0 || c.bottom > 15)
            return "a colour out of its range";
        if (c.type != 0 && c.type != 'b' && c.type != 'h')
            return "a client type other than b or h";
        // A relay's clients are its viewers.
        nPlaying += c.bSpectator || status.kind == ServerKind::Qtv ? 0 : 1;
    }
    if (status.qtv && (status.qtv->stream.size() > 64 || status.qtv->title.size() > 256))
        return "a QTV line past its width";
    CServerInfo info;
    ApplyQwStatus(status, info);
    if (info.m_nPlayers != nPlaying || info.m_players.size() != status.clients.size())
        return "players miscounted";
    if (info.m_nMaxPlayers < 0 || info.m_nMaxPlayers > QwStatus::kMaxSlots ||
        info.m_nMaxSpectators < 0 || info.m_nMaxSpectators > QwStatus::kMaxSlots)
        return "a slot count out of range";
    if (info.m_nPlayers + info.m_nSpectators != static_cast<int>(status.clients.size()))
        return "spectators miscounted";
    return {};
}

} // namespace fuzzcheck
