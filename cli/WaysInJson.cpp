/*
 * Builds members for a JSON object the caller has already begun: each piece starts with a comma,
 * so the result is no valid JSON by itself.
 */
#include "cli/WaysInJson.h"

#include "cli/JsonText.h"
#include "servers/MatchState.h"
#include "servers/ServerInfo.h"
#include "servers/WaysIn.h"

std::string WaysInJson(const CServerInfo& info) {
    if (info.m_family != ProtocolFamily::QuakeWorld)
        return {};
    std::string json = std::string(",\"password\":") + (NeedsAnyPassword(info) ? "true" : "false");
    // "join" is unconditional, so each later entry can bring its own comma.
    json += ",\"ways\":[\"join\"";
    if (OffersWay(info, WayIn::Spectate))
        json += ",\"spectate\"";
    if (OffersWay(info, WayIn::WatchQtv))
        json += ",\"qtv\"";
    json += "]";
    const std::string stream = QtvStreamOf(info);
    if (!stream.empty())
        json += ",\"qtv\":" + JsonString(stream.c_str(), stream.size());
    const std::string mode = MatchModeOf(info);
    if (!mode.empty())
        json += ",\"mode\":" + JsonString(mode.c_str(), 64);
    const std::string status = MatchStatusOf(info);
    // "inProgress" comes only with "match"; its absence does not mean false.
    if (!status.empty())
        json += ",\"match\":" + JsonString(status.c_str(), 64) +
                ",\"inProgress\":" + (MatchInProgress(info) ? "true" : "false");
    return json;
}
