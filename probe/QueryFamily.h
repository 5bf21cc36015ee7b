// Which query a server is sent: its own once its family is known from an
// earlier answer, both at once while it is not.
#pragma once

class CServerInfo;

enum class QueryFamily {
    Unknown,     // getinfo and the 12-byte request as one exchange
    NetQuake,    // the 12-byte request alone
    TextQueries, // getinfo alone (the DarkPlaces family)
};

QueryFamily KnownFamily(const CServerInfo& info);

// Notes the family an answer showed; Unknown forgets it, so that a server
// that stopped answering its own query is asked both again.
void NoteFamily(CServerInfo& info, QueryFamily family);
