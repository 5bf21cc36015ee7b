// Which query a server is sent: its own once its family is known from its
// master or an earlier answer, all three at once while it is not.
#pragma once

class CServerInfo;

enum class QueryFamily {
    Unknown,     // getinfo, the 12-byte request and status 23 as one exchange
    NetQuake,    // the 12-byte request alone
    TextQueries, // getinfo alone (the DarkPlaces family)
    QuakeWorld,  // status 23 alone
};

QueryFamily KnownFamily(const CServerInfo& info);

// Notes the family an answer showed; Unknown forgets it, so that a server
// that stopped answering its own query is asked both again.
void NoteFamily(CServerInfo& info, QueryFamily family);
