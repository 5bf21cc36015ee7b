// What the main window's keys and its list's menu may ask of the window, and
// what they may ask about it: the narrow way in for the rooms the window owns.
#pragma once

#include "servers/ServerId.h"
#include "servers/WaysIn.h"

class CServerInfo;

class IWindowActions {
public:
    virtual ~IWindowActions() = default;

    // Join the caret's chosen server, as a double click does.
    virtual void OnDblclkServerList() = 0;
    // Return in the list: the chosen line, or the first shown one.
    virtual void ConnectFromKeyboard() = 0;
    virtual void OnEnterWay(WayIn way) = 0;
    virtual void OnJoinWhenSlotFrees() = 0;
    virtual void OnJoinViaRoute() = 0;
    virtual void OnStopSlotWait() = 0;
    // Ends the wait for a slot; false when none ran.
    virtual bool StopSlotWait() = 0;
    virtual void OnRefresh() = 0;
    virtual void OnDetails() = 0;
    virtual void OnCopyAddress() = 0;
    virtual void OnDel() = 0;
    // Del, where the window offers it now.
    virtual void DeleteIfOffered() = 0;
    virtual void OnFavourite() = 0;
    virtual void OnRecent() = 0;
    virtual void OnAllServers() = 0;
    virtual void OnShowRelays() = 0;

    // The record of the caret line when it is chosen and shown, or null.
    virtual CServerInfo* ChosenCaretRecord() const = 0;
    virtual bool SelectionAllFavourites() const = 0;
    // The server whose slot is waited for, or none.
    virtual ServerId WaitedServer() const = 0;
};
