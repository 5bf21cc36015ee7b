// The double-click on a server line: write the connect script, start Quake.
#include "app/CommandGuard.h"
#include "app/Commands.h"
#include "app/Context.h"
#include "app/GameWait.h"
#include "app/LineRecord.h"
#include "app/PeopleCommands.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/Views.h"
#include "launch/ConnectScript.h"
#include "launch/GameCommandLine.h"
#include "launch/GameMod.h"
#include "launch/GameProgram.h"
#include "launch/PasswordFile.h"
#include "launch/QwCommandLine.h"
#include "launch/StartFailure.h"
#include "platform/os/BoundedText.h"
#include "platform/os/ExecutableFile.h"
#include "platform/os/FileReadWatch.h"
#include "platform/os/MessageBox.h"
#include "platform/os/PasswordPrompt.h"
#include "platform/os/Process.h"
#include "platform/os/WatchedProcess.h"
#include "servers/ServerInfo.h"
#include "servers/ServerList.h"
#include "servers/WaysIn.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// The mod to pass, or "" when none; a refused one is told in the status line.
const char* ModToPass(const CVarnContext& ctx, const CServerInfo* pCaret) {
    if (!pCaret)
        return "";
    switch (ChooseModArgument(pCaret->m_strModName.c_str())) {
    case ModChoice::Pass:
        return pCaret->m_strModName.c_str();
    case ModChoice::Refused: {
        ShowStatus(ctx, "Not passing the server's mod \"" + pCaret->m_strModName +
                            "\" to the game: not a plain directory name");
        return "";
    }
    case ModChoice::None:
        break;
    }
    return "";
}

// The failed start in words: what was looked for, where, and the reason.
void TellStartFailure(const CVarnContext& ctx, const char* pszCmdLine, int nError) {
    ShowStatus(ctx, StartFailureText(ctx.settings.WorkDir, pszCmdLine, ProgramSearchPath(),
                                     IsExecutableFile, nError));
}

// A full server would only turn the player away; asked first, the player may
// still try, as a slot can free up while the game starts, or wait for one.
enum class FullAnswer { Join, Cancel, WaitForSlot };

FullAnswer JoinEvenIfFull(const CServerInfo* pTarget) {
    if (!pTarget || pTarget->m_bNoResponse || pTarget->m_nMaxPlayers <= 0 ||
        pTarget->m_nPlayers < pTarget->m_nMaxPlayers)
        return FullAnswer::Join;
    const std::string text =
        FormatString("%s is full: %d of %d players.", ServerText(pTarget->m_addr).c_str(),
                     pTarget->m_nPlayers, pTarget->m_nMaxPlayers);
    switch (::MessageBox(text.c_str(), kVersionText, BoxButtons::JoinAnywayWaitCancel,
                         BoxIcon::Warning)) {
    case Answer::Ok:
        return FullAnswer::Join;
    case Answer::WaitForSlot:
        return FullAnswer::WaitForSlot;
    default:
        return FullAnswer::Cancel;
    }
}

// The game of a join: watched while Varn waits for it, or left to itself
// when Varn ends as it starts.
struct StartedGame {
    CWatchedProcess watched;
    bool bWatched = false;
    std::string cmdLine; // the setting it was started from
    // The password file, removed once the client has read it.
    std::unique_ptr<CFileReadWatch> passwordRead;
};

// Long enough for a client that loads its data first to come to its
// command line; Varn ending at once (TermVarn) waits so long at most.
constexpr int kPasswordReadWaitMs = 10000;

// Starts the line in the Quake directory: 0 when it runs, else -1, told in
// the words of the setting it was built from. A game that Varn waits for
// joins the history as WaitForGame decides; one that Varn leaves at once,
// as it starts.
int StartGame(CVarnContext& ctx, const char* pszCommandLine, const char* pszSetting,
              const CServerInfo* pCaret, StartedGame* pGame) {
    pGame->bWatched = !ctx.settings.TermVarn;
    pGame->cmdLine = pszSetting;
    long nProcess = 0;
    const int nError = pGame->bWatched
                           ? pGame->watched.Start(pszCommandLine, ctx.settings.WorkDir)
                           : StartProcess(pszCommandLine, ctx.settings.WorkDir, &nProcess);
    if (nError != 0) {
        TellStartFailure(ctx, pszSetting, nError);
        char szCaption[32];
        FormatText(szCaption, sizeof szCaption, "Error %ld", static_cast<long>(nError));
        ::MessageBox("Failed to start Quake!", szCaption, BoxButtons::Ok);
        return -1;
    }
    if (!pGame->bWatched && pCaret)
        RecordJoin(ctx, *pCaret);
    return 0;
}

// The QuakeWorld client's line for the way in: no script (the client
// execs none of Varn's), the address from the record's own numbers.
// Through the record's proxies when the join goes by its route.
bool BuildQwLine(const CVarnContext& ctx, const CServerInfo& caret, WayIn way,
                 const std::string& stream, const std::string& passwordFile, bool bViaRoute,
                 char* line, std::size_t size) {
    const std::string programDir = ChooseProgramDirectory(
        ctx.settings.WorkDir, ctx.settings.QWCmdLine, ProgramSearchPath(), IsExecutableFile);
    QwWayIn wayIn;
    wayIn.way = way;
    wayIn.address = caret.m_addr;
    wayIn.qtvStream = stream;
    wayIn.passwordFile = passwordFile;
    if (bViaRoute)
        wayIn.proxies = caret.m_route.hops;
    if (BuildQwWayLine(programDir.c_str(), ctx.settings.QWCmdLine, wayIn, line, size))
        return true;
    ::MessageBox(way != WayIn::WatchQtv && !caret.m_addr.IsIpv4()
                     ? "The QuakeWorld client is started for IPv4 servers only."
                     : "The command line of the QuakeWorld client is longer than 255 characters.",
                 nullptr, BoxButtons::Ok, BoxIcon::Error);
    return false;
}

// Asks for the password the way in needs and writes it where the client
// executes it: the file's name, "" when none is needed, or false when the
// user cancelled or the file could not be written.
bool PasswordFor(const CVarnContext& ctx, const CServerInfo& caret, WayIn way, std::string* pFile,
                 std::unique_ptr<CFileReadWatch>* pWatch) {
    RemovePasswordFile(ctx.settings.WorkDir); // a leftover of a start not seen to end
    if (!NeedsPassword(caret, way))
        return true;
    char text[200];
    FormatText(text, sizeof text, "%s needs a %s password.", ServerText(caret.m_addr).c_str(),
               way == WayIn::Spectate ? "spectator" : "player");
    std::string password;
    if (!AskPassword(text, &password))
        return false;
    if (!IsUsablePassword(password)) {
        ::MessageBox("A password is 1 to 64 printable characters, without \" and \\.", nullptr,
                     BoxButtons::Ok, BoxIcon::Error);
        return false;
    }
    const PasswordFileWritten written = WritePasswordFile(ctx.settings.WorkDir, way, password);
    if (!written.bOk) {
        char failure[512];
        FormatText(failure, sizeof failure, "Could not write %s: %s. The client was not started.",
                   written.path.c_str(), std::strerror(written.nError));
        ::MessageBox(failure, nullptr, BoxButtons::Ok, BoxIcon::Error);
        return false;
    }
    *pFile = kPasswordFileName;
    *pWatch = std::make_unique<CFileReadWatch>(written.path);
    return true;
}

int StartQwGame(CVarnContext& ctx, const CServerInfo& caret, WayIn way,
                const std::string& linkStream, bool bViaRoute, StartedGame* pGame) {
    // A link names its stream itself; the server's own is read from its info.
    const std::string stream = linkStream.empty() ? QtvStreamOf(caret) : linkStream;
    if (way == WayIn::WatchQtv ? stream.empty() : !OffersWay(caret, way)) {
        ::MessageBox(way == WayIn::Spectate ? "This server has no spectator slots."
                                            : "This server offers no QTV stream.",
                     nullptr, BoxButtons::Ok, BoxIcon::Error);
        return -1;
    }
    std::string passwordFile;
    std::unique_ptr<CFileReadWatch> watch;
    if (!PasswordFor(ctx, caret, way, &passwordFile, &watch))
        return -1;
    char szCommandLine[256];
    if (!BuildQwLine(ctx, caret, way, stream, passwordFile, bViaRoute, szCommandLine,
                     sizeof szCommandLine) ||
        StartGame(ctx, szCommandLine, ctx.settings.QWCmdLine, &caret, pGame) != 0) {
        RemovePasswordFile(ctx.settings.WorkDir);
        return -1;
    }
    pGame->passwordRead = std::move(watch);
    return 0;
}

// Writes the script and starts the game: 0 when it runs, in *pGame, else
// -1; *pbWait when the user would rather wait for a slot.
int StartGameFor(CVarnContext& ctx, IBrowserView& view, const CServerInfo* pCaret, WayIn way,
                 const std::string& linkStream, bool bViaRoute, StartedGame* pGame, bool* pbWait) {
    // Without a line there is no server to connect to: nothing is written
    // and nothing started.
    if (view.LineCount() == 0)
        return -1;
    std::vector<const CServerInfo*> lines;
    for (int i = 0; i < view.LineCount() && i < 10; ++i)
        lines.push_back(RecordOfLine(ctx.servers, view, i));
    const bool bQuakeWorld = pCaret && pCaret->m_family == ProtocolFamily::QuakeWorld;
    if (way != WayIn::Join && !bQuakeWorld)
        return -1; // only a QuakeWorld client spectates or plays a stream
    switch (way == WayIn::Join ? JoinEvenIfFull(pCaret) : FullAnswer::Join) {
    case FullAnswer::Join:
        break;
    case FullAnswer::WaitForSlot:
        *pbWait = true;
        return -1;
    case FullAnswer::Cancel:
        return -1;
    }
    if (bQuakeWorld)
        return StartQwGame(ctx, *pCaret, way, linkStream, bViaRoute, pGame);
    char szCommandLine[256];
    const ConnectScriptOptions options{ctx.settings.WorkDir, ctx.settings.QScript,
                                       ctx.settings.DisConA, ctx.settings.DisConK};
    const ScriptWritten script = WriteConnectScript(options, lines, pCaret);
    if (!script.bOk) {
        // The old script would connect to the server chosen before.
        char text[512];
        FormatText(text, sizeof text,
                   "Could not write %s: %s. Quake was not started: it would have connected to "
                   "the server that file names.",
                   script.path.c_str(), std::strerror(script.nError));
        ::MessageBox(text, nullptr, BoxButtons::Ok, BoxIcon::Error);
        return -1;
    }

    // A DarkPlaces server speaks a protocol the NetQuake clients do not; its
    // client takes the same mod and script.
    const bool bDarkPlaces = pCaret && pCaret->m_family == ProtocolFamily::DarkPlacesText;
    const char* const pszCmdLine = bDarkPlaces ? ctx.settings.DPCmdLine : ctx.settings.CmdLine;
    const std::string programDir = ChooseProgramDirectory(ctx.settings.WorkDir, pszCmdLine,
                                                          ProgramSearchPath(), IsExecutableFile);
    if (!BuildGameCommandLine(programDir.c_str(), pszCmdLine, ModToPass(ctx, pCaret), szCommandLine,
                              sizeof szCommandLine)) {
        ::MessageBox(
            bDarkPlaces ? "The command line of the DarkPlaces client is longer than 255 characters."
                        : "The command line of Quake is longer than 255 characters.",
            nullptr, BoxButtons::Ok, BoxIcon::Error);
        return -1;
    }
    return StartGame(ctx, szCommandLine, pszCmdLine, pCaret, pGame);
}
} // namespace

bool ConnectToCaret(CVarnContext& ctx) {
    const CServerInfo* pCaret =
        ctx.pView ? RecordOfLine(ctx.servers, *ctx.pView, ctx.pView->CaretLine()) : nullptr;
    return ConnectToServer(ctx, pCaret ? pCaret->m_id : kNoServer);
}

bool ConnectToServer(CVarnContext& ctx, ServerId id, bool bViaRoute) {
    return EnterServer(ctx, id, WayIn::Join, {}, bViaRoute);
}

bool EnterServer(CVarnContext& ctx, ServerId id, WayIn way, const std::string& linkStream,
                 bool bViaRoute) {
    StartedGame game;
    bool bWait = false;
    bool bStarted = false;
    {
        CCommandScope scope(ctx.commands);
        // One game at a time, even for a connect that comes by no click.
        if (!scope || !ctx.pView || ctx.bWaitingForGame)
            return false;
        bStarted = StartGameFor(ctx, *ctx.pView, ctx.servers.GetServer(id), way, linkStream,
                                bViaRoute, &game, &bWait) == 0;
    }
    // The wait runs beside the window, which joins once a slot is free.
    if (bWait) {
        ctx.pView->WaitForSlot(id);
        return false;
    }
    if (!bStarted)
        return false;
    // The close route stops a running command and saves as AutoSave asks.
    // Varn ends as the client starts: the password file goes once the
    // client has read it; one it never came to is removed by the next join
    // (it is the user's alone meanwhile).
    if (!game.bWatched) {
        if (game.passwordRead && game.passwordRead->WasRead(kPasswordReadWaitMs))
            RemovePasswordFile(ctx.settings.WorkDir);
        return true;
    }
    // Out of the command's scope, so that closing the window meanwhile can
    // still save the list; the blocked input starts no other command.
    ctx.bWaitingForGame = 1;
    WaitForGame(ctx, *ctx.pView, game.watched, id, game.cmdLine, [&ctx, &game] {
        if (game.passwordRead && game.passwordRead->WasRead()) {
            RemovePasswordFile(ctx.settings.WorkDir);
            game.passwordRead.reset();
        }
    });
    ctx.bWaitingForGame = 0;
    NoteGameWaitEnded(ctx.commands);
    if (game.passwordRead)
        RemovePasswordFile(ctx.settings.WorkDir);
    return false;
}
