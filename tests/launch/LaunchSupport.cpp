/*
 * Prepares what the launch tests run in: a scratch Quake directory, the text of a profile and a
 * main window opened on both. OpenWindow writes the profile before it builds and initialises the
 * window, which reads it. Work the window leaves to the event loop runs once a test pumps events,
 * and PumpUntil does so until a condition holds or time runs out.
 */
#include "tests/launch/LaunchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path, bool* pExists) {
    std::ifstream in(path, std::ios::binary);
    // Tells whether the file could be opened, so one that exists but may not be read counts as
    // missing.
    if (pExists)
        *pExists = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

TempWorkDir::TempWorkDir() {
    QDir(m_dir.path()).mkdir(QStringLiteral("id1"));
}

bool TempWorkDir::Has(const std::string& name) const {
    return QFile::exists(QString::fromStdString(File(name)));
}

std::string TempWorkDir::Path() const {
    return m_dir.path().toStdString() + "/";
}

std::string QuietProfile(const std::string& workDir,
                         const std::map<std::string, std::string>& overrides) {
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    const Key keys[] = {
        {"Varn Sources", "Vornak", "0"},    {"Varn Sources", "Ebrisk", "0"},
        {"Varn Sources", "Oskrel", "0"},    {"Varn Sources", "Tepik", "0"},
        {"Varn Sources", "Finger1", "0"},   {"Varn Sources", "Http1", "0"},
        {"Varn Sources", "Http2", "0"},     {"Varn Sources", "Http3", "0"},
        {"Varn Sources", "UserHttp1", ""},  {"Varn Quake", "WorkDir", ""},
        {"Varn Quake", "CmdLine", "game"},  {"Varn Quake", "DPCmdLine", "game"},
        {"Varn Quake", "QScript", "1"},     {"Varn Quake", "DisConA", "0"},
        {"Varn Ping", "NbrPings", "1"},     {"Varn Ping", "PingResp", "200"},
        {"Varn Ping", "QueryResp", "20"},   {"Varn Ping", "SendRate", "5000"},
        {"Varn Ping", "MaxProbes", "200"},  {"Varn", "TermVarn", "0"},
        {"Varn", "PingLoad", "0"},          {"Varn", "AutoSave", "0"},
        {"Varn", "AutoLoad", "0"},          {"Varn", "AutoStart", "0"},
        {"Varn Masters", "Master1", "0"},   {"Varn Masters", "Master2", "0"},
        {"Varn Masters", "Master3", "0"},   {"Varn Masters", "QWMaster1", "0"},
        {"Varn Masters", "QWMaster2", "0"}, {"Varn Masters", "QWMaster3", "0"},
    };
    std::string text;
    std::string section;
    // A section line is written whenever the section changes, so the keys of one section must
    // stand together in the table or its heading would appear twice.
    for (const Key& k : keys) {
        if (section != k.section) {
            section = k.section;
            text += "[" + section + "]\n";
        }
        std::string value = k.value;
        if (std::string(k.key) == "WorkDir")
            value = workDir;
        // Looked up after WorkDir is filled in, so an override wins there too. {"AutoLoad", "1"}
        // turns "AutoLoad=0" into "AutoLoad=1"; a name that is not in the table is ignored.
        if (auto it = overrides.find(k.key); it != overrides.end())
            value = it->second;
        text += std::string(k.key) + "=" + value + "\n";
    }
    return text;
}

void WindowTest::SetUp() {
    ResetProgramState(m_ctx);
}

void WindowTest::TearDown() {
    // The window goes first, since it was built on m_ctx and the profile. The state reset comes
    // last, when nothing uses them any more.
    m_dlg.reset();
    m_pProfile.reset();
    ResetProgramState(m_ctx);
}

void WindowTest::OpenWindow(const std::map<std::string, std::string>& overrides) {
    m_pProfile.reset(); // before the next one, whose path it would undo
    // The assignment alone would build the new profile before destroying the old one.
    m_pProfile = std::make_unique<ScopedProfile>();
    m_pProfile->Write(QuietProfile(m_work.Path(), overrides));
    m_dlg = std::make_unique<CBrowserDlg>(m_ctx);
    m_dlg->show();
    m_dlg->OnInitDialog();
}

void WindowTest::ActivateWindow() {
    // As the program's own event loop would before the first key comes: the
    // window is active and its focus is where OnInitDialog put it.
    if (!QTest::qWaitForWindowActive(m_dlg.get()))
        ADD_FAILURE() << "the window never became active";
}

std::string WindowTest::Status() const {
    char text[256];
    m_dlg->m_ctlStatus.GetWindowText(text, sizeof text);
    return text;
}

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending, so without this pause the loop
        // would spin.
        QThread::msleep(2);
    }
    // Asked once more, so a condition met in the last round still counts; done() must therefore
    // bear repeated calls.
    return done();
}
