// The console script that tells Quake which server to connect to.
#pragma once

class CServerList;
class CListBox;

// Writes WorkDir + "id1/Varn.cfg": with QScript the aliases s0..s9 for the
// top ten lines and the alias qlist that lists them, with DisConA too the
// key binding, and always the connect lines for the caret line. Returns
// quietly when the file cannot be created.
void WriteConnectScript(CServerList& list, CListBox& listBox);
