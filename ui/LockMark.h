// The lock a server's row carries in the Players column when the server
// asks a password of players, spectators or VIPs.
#pragma once

#include <QIcon>
#include <QString>

class CServerInfo;

// The lock's icon for a server that needs a password; a null icon otherwise.
QIcon LockMarkIcon(const CServerInfo& info);
// "Password for players and spectators", or empty for an open server.
QString LockMarkText(const CServerInfo& info);
