#pragma once
// The real program started on the test's private X server (tests/xserver) with a window map of
// its own, for the tests of starts that go wrong before any window is there to test: what the
// program shows is read back from the map, the person's clicks go through xdotool.
#include "tests/support/UiMapReader.h"
#include "tests/xserver/XServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace startx {

// The environment of such a start: the server's display without a session bus (so the tray is
// the X11 one), the xcb platform, the logon name "demo", offline, no pauses, and a service
// address where nothing answers.
QProcessEnvironment BaseEnvironment(const xtest::XServer &x);

// Makes folder the program folder of a person who has used the program before, with the day's
// download done (demoFolderTool is tarv_demo_folder). "" when done, else what went wrong.
QString MakeKnownPerson(const QString &demoFolderTool, const QString &folder, QProcessEnvironment env);

// What a map line must be to match: a top window of that name; the text of a message box.
std::function<bool(const uimap::UiItem &)> IsWindow(const QString &name);
bool IsMessageText(const uimap::UiItem &l);

// One start of the program. The destructor kills it when it still runs.
class ProgramOnX {
public:
    ~ProgramOnX();

    // Runs command (the program, or a wrapper and its arguments with the program's path last)
    // with env and its window map in mapFile, which is removed first.
    bool Start(QStringList command, QProcessEnvironment env, const QString &mapFile, QString *error);
    bool Running() const { return process->state() != QProcess::NotRunning; }
    // What it printed since the last call.
    QString Output() const { return QString::fromLocal8Bit(process->readAll()); }
    uimap::UiMap Map() const { return uimap::ReadUiMap(m_map); }
    QString MapFile() const { return m_map; }

    // Waits until the map holds a line that pred accepts, or the program has ended; the map
    // last read is left in *seen and the line returned points into it (nullptr when none).
    const uimap::UiItem *WaitFor(const std::function<bool(const uimap::UiItem &)> &pred, uimap::UiMap *seen,
                                 int ms = 30000) const;
    // Presses the OK button of the message box the program shows, once the splash has gone
    // from over it. False when there is no such button.
    bool PressOk(const xtest::XServer &x) const;

    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

private:
    QString m_map;
};

} // namespace startx
