/*
 * Translates between a record's protocol family and the query its server is sent; m_family is the
 * only state, so what NoteFamily stores is what KnownFamily later reads back.
 */
#include "probe/QueryFamily.h"

#include "servers/ServerInfo.h"

QueryFamily KnownFamily(const CServerInfo& info) {
    switch (info.m_family) {
    case ProtocolFamily::DarkPlacesText:
        return QueryFamily::TextQueries;
    case ProtocolFamily::NetQuake:
        return QueryFamily::NetQuake;
    case ProtocolFamily::QuakeWorld:
        return QueryFamily::QuakeWorld;
    // A value without a case of its own, Unknown among them, means all three queries.
    default:
        return QueryFamily::Unknown;
    }
}

void NoteFamily(CServerInfo& info, QueryFamily family) {
    switch (family) {
    case QueryFamily::TextQueries:
        info.m_family = ProtocolFamily::DarkPlacesText;
        break;
    case QueryFamily::NetQuake:
        info.m_family = ProtocolFamily::NetQuake;
        break;
    case QueryFamily::QuakeWorld:
        info.m_family = ProtocolFamily::QuakeWorld;
        break;
    case QueryFamily::Unknown:
        info.m_family = ProtocolFamily::Unknown;
        break;
    }
}
