// The program's state in one object: the start-up makes it and hands it to
// the window, which hands it to every command; a test makes one of its own.
#pragma once

#include "app/CommandGuard.h"
#include "app/Countries.h"
#include "app/HeldPeopleFile.h"
#include "app/PeopleAlerts.h"
#include "app/RunFailures.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "servers/Favourites.h"
#include "servers/FriendList.h"
#include "servers/JoinHistory.h"
#include "servers/ServerList.h"

#include <string>

struct CVarnContext {
    // Each new record takes its country while the database is open.
    CVarnContext() { servers.SetCountryLookup(CountryOf); }

    // The view the commands drive; null while no window is open. Its clock
    // and query pace are the window's (IBrowserView::Clock).
    IBrowserView* pView = nullptr;
    // Stop: set by Stop and by closing the window, cleared when a command
    // begins; every driver of a command reads it.
    int bStop = 0;
    // The command that runs, one at a time, and who listens.
    CommandState commands;
    // The masters and sources of the last Start that failed.
    RunFailures runFailures;
    // The settings, read from the profile when the window opens.
    Settings settings{};
    // The store: every server record, which it deletes when the program ends.
    CServerList servers;
    // The store's change count when the list last matched the list file; a
    // fresh program has nothing unsaved.
    unsigned long nListSavedAt = 0;
    // The people: favourites and the join history (each with its file's
    // hold), the friends, and the alerts the probes' results feed.
    CFavourites favourites;
    CJoinHistory joinHistory;
    CFriendList friends;
    CPeopleAlerts peopleAlerts;
    HeldPeopleFile heldFavourites;
    HeldPeopleFile heldHistory;
    // A Start is due once the automatic Load has ended.
    int bStartAfterLoad = 0;
    // A joined game runs and Varn waits for it: no other join meanwhile.
    int bWaitingForGame = 0;
};

// Makes the view current; the commands reach the window through it alone.
void AttachView(CVarnContext& ctx, IBrowserView* view);
void DetachView(CVarnContext& ctx, IBrowserView* view);

// Replaces the status line's text; the window repaints it at the driver's
// next turn, or once the command has returned. Nothing without a view.
void ShowStatus(const CVarnContext& ctx, const std::string& text);
