// How many friends are playing now, as the records' last probes found them:
// each friend once, wherever they are; a bot by a friend's name is none.
#pragma once

class CFriendList;
class CServerList;

int FriendsPlaying(const CServerList& list, const CFriendList& friends);
