// Waiting for a joined game: the window paints, the join is kept once the
// game has lasted, and a game that ends in failure is told.
#pragma once

#include "app/Views.h"
#include "servers/ServerId.h"

#include <chrono>
#include <functional>
#include <string>

class CWatchedProcess;
struct CVarnContext;

// A game that ends in failure this soon never got to play on the server (a
// data set refusing the mod, a data file missing): its join is not kept.
constexpr std::chrono::seconds kFailedJoinWithin{10};

// Reaps the game while the window keeps painting: the wait is a run on a
// driver of its own, woken by the game's output and its end, and the window
// takes no input meanwhile, so nothing else starts. Closing the window does not end the
// game: the wait goes on, hidden, and the program ends after it. The join
// of server goes into the history once the game has run kFailedJoinWithin
// on the view's clock, or has ended well before; an end with a status
// other than 0 or by a signal is told in the status line with the last
// line that tells why, the game named by the first word of cmdLine.
// eachTurn, when given, runs after every turn of the driver.
void WaitForGame(CVarnContext& ctx, IBrowserView& view, CWatchedProcess& game, ServerId server,
                 const std::string& cmdLine, const std::function<void()>& eachTurn = {});
