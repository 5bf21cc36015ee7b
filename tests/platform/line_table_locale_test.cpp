// The table's byte-wise order holds under a real locale: a user's language
// must not move the blank-padded pings, the case of a name or Quake's
// coloured bytes.
#include "platform/qt/LineTable.h"
#include "platform/qt/LineTableModel.h"

#include <QLocale>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// In list order; a collating locale would put " 120" before "  45" (blanks
// ignored), "alpha" before "Bravo" and the coloured "\xC1lpha" among the a's.
const std::vector<std::string> kOrdered = {
    "  45   0 10.0.0.1",
    " 120   0 10.0.0.2",
    "9999   4 10.0.0.3        No response",
    "Bravo",
    "Zulu",
    "alpha",
    "zulu",
    "\x7f",
    "\xC1lpha",
    "\xE9t\xE9",
};
// The same lines shuffled, as they might arrive.
const std::vector<std::size_t> kArrival = {5, 8, 1, 3, 9, 0, 6, 2, 7, 4};

// Switches the C library's locale (and Qt's default) for as long as it lives.
class ScopedLocale {
public:
    ScopedLocale(const char* name, const char* locPath) : m_saved(std::setlocale(LC_ALL, nullptr)) {
        if (const char* path = std::getenv("LOCPATH"))
            m_savedPath = path;
        if (locPath)
            setenv("LOCPATH", locPath, 1);
        m_bOk = std::setlocale(LC_ALL, name) != nullptr;
        m_savedQt = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~ScopedLocale() {
        QLocale::setDefault(m_savedQt);
        if (m_savedPath)
            setenv("LOCPATH", m_savedPath->c_str(), 1);
        else
            unsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool Ok() const { return m_bOk; }

private:
    std::string m_saved;
    std::optional<std::string> m_savedPath;
    QLocale m_savedQt;
    bool m_bOk = false;
};

std::vector<std::string> Lines(const CLineTable& list) {
    std::vector<std::string> lines;
    char buf[CLineTable::kLineBufferSize];
    for (int i = 0; i < list.GetCount(); ++i) {
        list.GetText(i, buf);
        lines.emplace_back(buf);
    }
    return lines;
}

// Lines added one by one, all replaced at once, and sorted again.
void ExpectByteOrder() {
    QTableView view;
    view.setModel(new CLineTableModel({QStringLiteral("Line")}, nullptr, &view));
    CLineTable list;
    list.Attach(&view);
    for (const std::size_t i : kArrival)
        list.AddString(kOrdered[i].c_str());
    EXPECT_EQ(Lines(list), kOrdered) << "added one by one";
    std::vector<std::pair<std::string, std::uint64_t>> batch;
    for (auto i = kArrival.rbegin(); i != kArrival.rend(); ++i)
        batch.emplace_back(kOrdered[*i], 0);
    list.ResetLines(batch);
    EXPECT_EQ(Lines(list), kOrdered) << "replaced at once";
    list.SetOrder([](const CLineTable::Line& a, const CLineTable::Line& b) {
        return std::string(a.text) > std::string(b.text);
    });
    list.SetOrder(nullptr);
    EXPECT_EQ(Lines(list), kOrdered) << "sorted again";
}

TEST(LineTableLocale, LinesKeepByteOrderUnderARealLocale) {
    // en_US.UTF-8 collates unlike bytes; where the system has none installed
    // it is built from the system's locale sources into a directory of the
    // test's own.
    QTemporaryDir built;
    bool bBuilt = false;
    if (built.isValid()) {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("en_US"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), built.filePath(QStringLiteral("en_US.UTF-8"))});
        bBuilt = localedef.waitForFinished(60000) &&
                 localedef.exitStatus() == QProcess::NormalExit && localedef.exitCode() == 0;
        if (localedef.state() != QProcess::NotRunning)
            localedef.kill();
        localedef.waitForFinished(5000);
    }
    struct Candidate {
        const char* name;
        const char* locPath;
    };
    const std::string builtPath = built.path().toStdString();
    const Candidate candidates[] = {
        {"en_US.UTF-8", bBuilt ? builtPath.c_str() : nullptr},
        {"en_US.UTF-8", nullptr},
        {"C.UTF-8", nullptr},
    };
    int nTried = 0;
    for (const Candidate& c : candidates) {
        const ScopedLocale locale(c.name, c.locPath);
        if (!locale.Ok())
            continue;
        SCOPED_TRACE(std::string(c.name) + (c.locPath ? " (built)" : ""));
        ++nTried;
        ExpectByteOrder();
    }
    if (!bBuilt)
        std::printf("no en_US.UTF-8 could be built here; installed locales only\n");
    EXPECT_GT(nTried, 0) << "no UTF-8 locale could be set";
}

} // namespace
