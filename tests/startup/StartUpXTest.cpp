// The program itself on a private X server with a window manager, started as a person starts
// it, for the starts that go wrong before any window of the program is there to test.
#include "tests/service/ServiceProcess.h"
#include "tests/startup/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/xserver/XServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QSettings>

#include <functional>
#include <gtest/gtest.h>

namespace {

using startx::IsWindow;
using uimap::UiItem;
using uimap::UiMap;

class StartUpX : public ::testing::Test {
protected:
    void SetUp() override
    {
        x = xtest::Current();
        ASSERT_NE(x, nullptr);
        dir = testenv::MakeTempDir(QStringLiteral("prog"));
        // What the build puts beside the program: the string table and the help pages; never
        // a database that a run of the program left there.
        ASSERT_EQ(testenv::CopyShippedFiles(dir, false), QString());
        env = startx::BaseEnvironment(*x);
        env.insert(QStringLiteral("TARV_PROGRAM_DIR"), dir);
        map = dir + QStringLiteral("/map.tsv");
    }

    // A person who has used the program before, with the day's download done.
    void KnownPerson() { ASSERT_EQ(startx::MakeKnownPerson(QStringLiteral(TARV_DEMO_FOLDER), dir, env), QString()); }

    void Start(const QProcessEnvironment &e, QStringList wrapper = {})
    {
        QString error;
        ASSERT_TRUE(program.Start(wrapper << QStringLiteral(TARV_PROGRAM), e, map, &error)) << error.toStdString();
    }

    // Waits until the map holds a line that pred accepts; the map then read.
    bool WaitForLine(const std::function<bool(const UiItem &)> &pred, UiMap *seen, int ms = 30000)
    {
        return program.WaitFor(pred, seen, ms) != nullptr;
    }

    QString Output() { return program.Output(); }
    bool Ended() const { return !program.Running(); }

    xtest::XServer *x = nullptr;
    QString dir, map;
    QProcessEnvironment env;
    startx::ProgramOnX program;
};

// Without the encryption component (OpenSSL's legacy provider) the program says so, and once
// the person has read it the start goes on to the main window and the timers window.
TEST_F(StartUpX, AMissingEncryptionComponentIsToldAndTheStartGoesOn)
{
    KnownPerson();
    QProcessEnvironment e = env;
    e.insert(QStringLiteral("OPENSSL_MODULES"), QStringLiteral("/nonexistent"));
    Start(e);

    UiMap seen;
    ASSERT_TRUE(WaitForLine([](const UiItem &l) {
        return l.path.startsWith(QLatin1String("FMessage/")) && l.text.contains(QLatin1String("encryption component"));
    }, &seen)) << "no message; the program " << (Ended() ? "ended" : "runs")
               << " and printed:\n" << Output().toStdString();

    // The splash stays on top for a few seconds: the person reads the message once it has gone.
    ASSERT_TRUE(program.PressOk(*x)) << program.Map().Dump().toStdString();

    ASSERT_TRUE(WaitForLine([](const UiItem &l) { return l.path.contains(QLatin1String("/frmStart/")); }, &seen))
        << "the start did not go on; the program printed:\n" << Output().toStdString() << "\nand showed:\n"
        << seen.Dump().toStdString();
    EXPECT_NE(seen.Find(IsWindow(QStringLiteral("frmMain"))), nullptr);
    EXPECT_EQ(program.process->state(), QProcess::Running);
}

// A string table saved as UTF-8 gives no text at all: the program says so at its start,
// before any window shows blank captions, and goes on once the person has read it.
TEST_F(StartUpX, ALanguageFileSavedAsUtf8IsToldAtTheStart)
{
    KnownPerson();
    QFile table(dir + QStringLiteral("/StringTables.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString text = QStringDecoder(QStringConverter::Utf16)(table.readAll());
    table.close();
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(text.toUtf8());
    table.close();
    Start(env);

    UiMap seen;
    ASSERT_TRUE(WaitForLine([](const UiItem &l) {
        return l.path.startsWith(QLatin1String("FMessage/")) && l.text.contains(QLatin1String("Cannot read the Language file"));
    }, &seen)) << "no message; the program " << (Ended() ? "ended" : "runs")
               << " and printed:\n" << Output().toStdString() << "\nand showed:\n" << seen.Dump().toStdString();
    ASSERT_TRUE(program.PressOk(*x)) << program.Map().Dump().toStdString();
    ASSERT_TRUE(WaitForLine(IsWindow(QStringLiteral("frmMain")), &seen))
        << "the start did not go on; the program printed:\n" << Output().toStdString();
    EXPECT_EQ(program.process->state(), QProcess::Running);
}

// A string table cut short (a copy or a download that stopped part way): the program says so
// once, and the windows keep the English captions they are built with for the texts the table
// lacks: the timers window's buttons, labels, frames and Help menu are not blank.
TEST_F(StartUpX, ALanguageFileCutShortIsToldOnceAndTheCaptionsItLacksStayInEnglish)
{
    KnownPerson();
    QFile table(dir + QStringLiteral("/StringTables.csv"));
    ASSERT_TRUE(table.resize(20000));
    Start(env);

    auto told = [](const UiItem &l) {
        return l.path.startsWith(QLatin1String("FMessage/")) && l.text.contains(QLatin1String("Cannot read the Language file"));
    };
    UiMap seen;
    ASSERT_TRUE(WaitForLine(told, &seen)) << "no message; the program " << (Ended() ? "ended" : "runs")
                                          << " and printed:\n" << Output().toStdString() << "\nand showed:\n"
                                          << seen.Dump().toStdString();
    ASSERT_TRUE(program.PressOk(*x)) << program.Map().Dump().toStdString();

    ASSERT_TRUE(WaitForLine([](const UiItem &l) { return l.path.endsWith(QLatin1String("/frmStart/btnLoad")); }, &seen))
        << "no timers window; the program printed:\n" << Output().toStdString();
    // Told once: nothing more comes while the windows settle.
    testenv::WaitFor([] { return false; }, 3000);
    seen = program.Map();
    EXPECT_EQ(seen.Find(told), nullptr) << seen.Dump().toStdString();
    EXPECT_EQ(seen.Find(startx::IsMessageText), nullptr) << seen.Dump().toStdString();

    // The table has no row for these: each shows the English text its window was built with.
    const struct {
        const char *path;   // the end of its path
        const char *text;
    } captions[] = {
        {"/frmStart/btnLoad", "Add"},
        {"/frmStart/btnUnload", "Remove"},
        {"/frmStart/frEdit", "Edit Activity"},
        {"/frmStart/frEdit/lbl_8", "Project:"},
        {"/frmStart/frAct/btnQ", "Quick Record"},
    };
    for (const auto &c : captions) {
        const UiItem *item = seen.Find([&](const UiItem &l) { return l.path.endsWith(QLatin1String(c.path)); });
        ASSERT_NE(item, nullptr) << c.path << "\n" << seen.Dump().toStdString();
        EXPECT_EQ(item->text, QString::fromUtf8(c.text)) << c.path;
    }
    const UiItem *help = seen.Find([](const UiItem &l) { return l.cls == QLatin1String("menubar") && l.extra == QLatin1String("mnuHelp"); });
    ASSERT_NE(help, nullptr) << seen.Dump().toStdString();
    EXPECT_EQ(help->text, QStringLiteral("Help"));
    EXPECT_EQ(program.process->state(), QProcess::Running);
}

// Started with the desktop (autostart on) on a desktop without a tray: no tray icon could
// bring a minimised main window back, and without a panel an iconified window is nowhere to be
// seen. The main window is there on the screen, with the timers window in it.
TEST_F(StartUpX, AnAutostartWithoutATrayShowsTheMainWindow)
{
    const QString config = dir + QStringLiteral("/config");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    KnownPerson();
    {
        QSettings ini(config + QStringLiteral("/Tarv/Tarv.ini"), QSettings::IniFormat);
        ASSERT_EQ(ini.status(), QSettings::NoError);
        ini.setValue(QStringLiteral("tarv/autostart"), QStringLiteral("1"));
    }
    Start(env);

    UiMap seen;
    ASSERT_TRUE(WaitForLine([](const UiItem &l) { return l.path.contains(QLatin1String("/frmStart/")); }, &seen))
        << "no timers window; the program printed:\n" << Output().toStdString();
    const UiItem *main = seen.Find(IsWindow(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr) << seen.Dump().toStdString();
    // The window manager's word: a normal window, not an icon (and it stays so).
    QString state;
    const bool normal = testenv::WaitFor([&] {
        state = x->Run(QStringLiteral("xprop"), {QStringLiteral("-id"), main->extra, QStringLiteral("WM_STATE")}).out;
        return state.contains(QLatin1String("Normal"));
    }, 10000);
    EXPECT_TRUE(normal) << state.toStdString();
    testenv::WaitFor([] { return false; }, 1000);
    state = x->Run(QStringLiteral("xprop"), {QStringLiteral("-id"), main->extra, QStringLiteral("WM_STATE")}).out;
    EXPECT_TRUE(state.contains(QLatin1String("window state: Normal"))) << state.toStdString();
    EXPECT_EQ(program.process->state(), QProcess::Running);
}

// A settings file the program cannot use: random bytes, NUL bytes (what a power loss can
// leave), a file its owner may not read, a folder that may not be written holding another
// person's profile. Each start shows the main window with the timers window and says once what
// became of the settings; a file that is no settings file is kept under a name of its own, the
// others stay exactly as they were. The program runs without the right to override file modes,
// as a person's program does.
TEST_F(StartUpX, ABrokenSettingsFileStillGivesAWindowAndIsKept)
{
    const QString config = dir + QStringLiteral("/config");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    KnownPerson();
    const QString ini = config + QStringLiteral("/Tarv/Tarv.ini");
    QByteArray good;
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    QByteArray random(700, 0);
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 40503 + 7) >> 3);
    QByteArray otherPerson = good;
    otherPerson.replace("pcuser=demo", "pcuser=someone.else");
    ASSERT_NE(otherPerson, good);

    struct Case {
        const char *name;
        QByteArray bytes;
        QFile::Permissions fileMode, folderMode;
        bool keptAside;   // renamed beside itself, a new file in its place
    };
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions rwx = rw | QFile::ExeOwner;
    const Case cases[] = {
        {"random bytes", random, rw, rwx, true},
        {"NUL bytes", QByteArray(4096, '\0'), rw, rwx, true},
        {"mode 000", good, {}, rwx, false},
        {"a read-only folder with another person's profile", otherPerson, rw, QFile::ReadOwner | QFile::ExeOwner, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QFileInfo(ini).absolutePath();
        QFile::setPermissions(folder, rwx);
        for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(fi.absoluteFilePath());
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        ASSERT_TRUE(QFile::setPermissions(ini, c.fileMode));
        ASSERT_TRUE(QFile::setPermissions(folder, c.folderMode));

        // Root ignores file modes: the program runs without that right.
        Start(env, {QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search")});
        if (HasFatalFailure())
            return;

        UiMap seen;
        const bool told = WaitForLine([](const UiItem &l) {
            return l.path == QLatin1String("FMessage/lblMessage") && l.text.contains(QLatin1String("Tarv.ini"));
        }, &seen);
        const bool timers = seen.Find([](const UiItem &l) { return l.path.contains(QLatin1String("/frmStart/")); });
        const bool main = seen.Find(IsWindow(QStringLiteral("frmMain")));
        const QString output = program.process->state() == QProcess::Running ? QString() : Output();
        program.process->kill();
        program.process->waitForFinished(10000);
        QFile::setPermissions(folder, rwx);
        EXPECT_TRUE(told && main && timers) << "the program " << (output.isEmpty() ? "runs" : "ended")
                                            << "; it printed:\n" << output.toStdString() << "\nand showed:\n"
                                            << seen.Dump().toStdString();

        // What the file held is still there for its owner.
        const QStringList kept = QDir(folder).entryList({QStringLiteral("Tarv.ini.unreadable-*")}, QDir::Files);
        QString keptAs = folder + QLatin1Char('/') + (kept.isEmpty() ? QString() : kept.first());
        if (c.keptAside) {
            ASSERT_EQ(kept.size(), 1);
            const UiItem *text = seen.Find([](const UiItem &l) { return l.path == QLatin1String("FMessage/lblMessage"); });
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->text.contains(keptAs)) << text->text.toStdString();
        } else {
            EXPECT_TRUE(kept.isEmpty());
            keptAs = ini;
            EXPECT_EQ(testenv::FileMode(ini), c.fileMode == rw ? 0600 : 0);
        }
        QFile::setPermissions(keptAs, rw);
        QFile f(keptAs);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

// The demo profile that scripts/run makes for someone trying the program, against the
// reference service: the first start shows the timers window ready to record on the demo
// account's projects, with no word that categories are missing and no download window.
TEST_F(StartUpX, TheDemoProfileComesWithItsCatalogue)
{
    testsvc::ServiceProcess svc;
    ASSERT_TRUE(svc.start()) << svc.output().toStdString();
    const QString config = dir + QStringLiteral("/config");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("TARV_SERVICE_ENDPOINT"), svc.baseUrl());
    env.insert(QStringLiteral("TARV_CA_FILE"), svc.caFile());
    env.insert(QStringLiteral("TARV_ONLINE"), QStringLiteral("1"));
    QProcess demo;
    QProcessEnvironment e = env;
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    demo.setProcessEnvironment(e);
    demo.start(QStringLiteral(TARV_DEMO_DATA), {dir, QStringLiteral("demo"), QStringLiteral("demo2024"),
                                               QStringLiteral("Eléni Papadáki")});
    ASSERT_TRUE(demo.waitForFinished(60000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    EXPECT_TRUE(demo.readAllStandardError().isEmpty());
    // The demo profile does not start with the desktop, and the desktop gets no entry that
    // would start it.
    EXPECT_EQ(QSettings(config + QStringLiteral("/Tarv/Tarv.ini"), QSettings::IniFormat).value(QStringLiteral("tarv/autostart")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(QDir(config + QStringLiteral("/autostart")).entryList(QDir::Files), QStringList());
    // Nor balloons, which the options allow only with the start with the desktop.
    EXPECT_EQ(QSettings(config + QStringLiteral("/Tarv/Tarv.ini"), QSettings::IniFormat).value(QStringLiteral("tarv/showballoons")).toString(),
              QStringLiteral("0"));
    const int requestsBefore = int(svc.requests().size());
    Start(env);

    UiMap seen;
    ASSERT_TRUE(WaitForLine([](const UiItem &l) { return l.path.contains(QLatin1String("/frmStart/")); }, &seen))
        << "no timers window; the program printed:\n" << Output().toStdString();
    // The activation has run; nothing comes over the timers window.
    testenv::WaitFor([] { return false; }, 3000);
    seen = program.Map();
    EXPECT_EQ(seen.Find([](const UiItem &l) { return l.path.startsWith(QLatin1String("FMessage")); }), nullptr)
        << seen.Dump().toStdString();
    EXPECT_EQ(seen.Find([](const UiItem &l) { return l.path.contains(QLatin1String("frmSynch")); }), nullptr)
        << seen.Dump().toStdString();
    EXPECT_NE(seen.Find([](const UiItem &l) { return l.path.endsWith(QLatin1String("frmStart/btnLoad")) && l.text.size() > 0; }),
              nullptr);
    // The day's download counts as done: the start asked the service nothing about the lists.
    int projectRequests = 0;
    const QList<QJsonObject> requests = svc.requests();
    for (int i = requestsBefore; i < requests.size(); ++i)
        projectRequests += requests[i][QStringLiteral("query")].toString().startsWith(QLatin1String("action=projects"));
    EXPECT_EQ(projectRequests, 0);
    EXPECT_EQ(program.process->state(), QProcess::Running);
}

} // namespace

int main(int argc, char **argv)
{
    return xtest::RunAllTestsOnX(argc, argv, {.windowManager = true, .trayHost = false});
}
