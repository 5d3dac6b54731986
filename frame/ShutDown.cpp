// The end of the program: the timers are settled with the person and handed over to the next
// run, the windows and the database are closed, and the database file is compacted (by the
// store, modDBchr::CompactDatabaseFile).
#include "base/modMain.h"

#include "base/CCrypto.h"
#include "ui/WindowRegistry.h"
#include "base/Progress.h"
#include "frame/FrameLog.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "recorder/CHotKey.h"
#include "recorder/frmStart.h"
#include "recorder/frmSysTray.h"
#include "store/modDBchr.h"
#include "ui/ShowMsg.h"
#include "frame/ShutDown.h"
#include "frame/StartUp.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace modMain {

namespace {

std::function<void()> g_endProcess;
bool g_asking = false;    // the questions of a shutdown are open
bool g_closing = false;   // a shutdown is past its questions: the program ends

void EndProcess()
{
    if (g_endProcess) {
        g_endProcess();
        return;
    }
    // Everything is stored and closed: nothing may run on (a handler that called the shutdown
    // would come back to windows that are gone).
    std::fflush(nullptr);
    ::_exit(0);
}

// ---- the end of the session ---------------------------------------------------------------

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char c = 1;
    // Only the pipe is touched here; the shutdown runs on the window thread.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &c, 1);
}

} // namespace

void SetEndProcess(std::function<void()> endProcess)
{
    g_endProcess = std::move(endProcess);
    g_closing = false;
    g_asking = false;
    SetProgramEnding(false);
}

void ShutDown(bool askSave)
{
    // One shutdown at a time. Only a shutdown without questions (the end of the session) may
    // overtake one whose questions are still open.
    if (g_closing || (g_asking && askSave))
        return;

    // Rows edited in a day editor and not saved are asked about first: a No keeps the program
    // running with everything as it was.
    if (askSave) {
        g_asking = true;
        const bool mayGo = winreg::QueryUnloadLoadedWindows();
        g_asking = false;
        if (!mayGo)
            return;
    }

    // The timers: saved or parked for the next run, their tray icon and hot key let go.
    if (FormLoaded[fiStart]) {
        if (frmStart *start = frmStart::Peek()) {
            int16_t err = 0;
            if (askSave) {
                g_asking = true;
                // Asked once, about the first stopped timer with an activity whose last
                // segment is not saved; the answer holds for every such timer.
                bool saveFlag = false;
                if (start->FirstUnsavedSegment() >= 0) {
                    const int32_t answer = ShowMsg(GetLangString(85), 35);
                    if (answer == 2) {
                        g_asking = false;
                        return;
                    }
                    saveFlag = answer == 6;
                }
                try {
                    start->SaveRunning(saveFlag, err);
                } catch (const std::exception &e) {
                    qCWarning(lcFrame, "saving the timers at the end: %s", e.what());
                    err = -1;
                }
                if (err != 0) {
                    const QString why = start->LastStoreError();
                    QString text = GetLangString(1621);
                    if (!why.isEmpty())
                        text += QStringLiteral("\r\n\r\n") + why;
                    if (ShowMsg(text, 36) == 7) {
                        // The person goes on working: the timers are kept in step again.
                        start->ResumeParking();
                        g_asking = false;
                        return;
                    }
                }
            } else {
                // Nobody can be asked: every timer is parked for the next run as it stands,
                // the unsaved segments with it.
                try {
                    start->ParkForNextRun();
                } catch (const std::exception &e) {
                    qCWarning(lcFrame, "parking the timers at the end of the session: %s", e.what());
                }
            }
            g_asking = false;
            g_closing = true;
            try {
                start->m_Hotkey.reset();
                start->m_frmSysTray.reset();
            } catch (const std::exception &e) {
                qCWarning(lcFrame, "letting the hot key and the tray icon go: %s", e.what());
            }
        }
    }
    g_asking = false;
    g_closing = true;
    // Long work paused under this call (the database creation) gives up when it comes back.
    SetProgramEnding(true);

    // The windows of the run, each on its own: one that fails to go keeps no other.
    auto step = [](auto &&f) {
        try {
            f();
        } catch (const std::exception &e) {
            qCWarning(lcFrame, "a step of the shutdown: %s", e.what());
        }
    };
    step([] { winreg::UnloadLoadedWindows(); });

    step([] { Crypto.reset(); });

    // The database is closed whatever went before; only a closed file is compacted, and only
    // by the copy that holds the program folder (a copy that was refused the folder never
    // touches another's database).
    const QString dbPath = AppPath() + QStringLiteral("/Tarv.crn");
    QString error;
    const int32_t closeError = modDBchr::CloseDB(&error);
    if (closeError != 0)
        qCWarning(lcFrame, "the database did not close (error %d: %s): it is not compacted", int(closeError),
                  qUtf8Printable(error));
    if (closeError == 0 && HoldsProgramFolder())
        step([&] {
            // A compaction that fails leaves the database as it was: the next end tries again.
            QString error;
            if (const int32_t err = modDBchr::CompactDatabaseFile(dbPath, {}, &error))
                qCWarning(lcFrame, "the database was not compacted (error %d: %s)", int(err), qUtf8Printable(error));
        });

    // Nothing of the program stays on the screen while the process ends.
    step([] {
        if (frmMain *main = frmMain::Peek())
            main->hide();
    });
    EndProcess();
}

void InstallSessionEndHandlers()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;

    // The end of the desktop session: nobody is there to answer a question.
    if (auto *gui = qobject_cast<QGuiApplication *>(qApp))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager &) { ShutDown(false); });
    // The event loop is told to quit by someone else than the shutdown.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { ShutDown(false); });

    // SIGTERM and SIGHUP reach the window thread through a pipe.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &c, 1);
        ShutDown(false);
    });
    struct sigaction sa {};
    sa.sa_handler = OnTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

} // namespace modMain
