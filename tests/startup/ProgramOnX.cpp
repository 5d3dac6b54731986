/*
 * Runs the real program as a child process on a test X server and reads what it shows from the
 * window map file it writes. BaseEnvironment gives the start's environment, and MakeKnownPerson
 * prepares a program folder first. Start launches the program with TARV_UI_MAP pointing at the map
 * file. WaitFor and PressOk then poll Map() until a matching line appears. The destructor kills a
 * program that is still running.
 */
#include "tests/startup/ProgramOnX.h"

#include "tests/support/TestEnv.h"

#include <QFile>

namespace startx {

QProcessEnvironment BaseEnvironment(const xtest::XServer &x)
{
    QProcessEnvironment env = x.Environment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TARV_LOGON_NAME"), QStringLiteral("demo"));
    env.insert(QStringLiteral("TARV_ONLINE"), QStringLiteral("0"));
    env.insert(QStringLiteral("TARV_NO_PAUSES"), QStringLiteral("1"));
    env.insert(QStringLiteral("TARV_SERVICE_ENDPOINT"), QStringLiteral("http://127.0.0.1:9"));
    return env;
}

QString MakeKnownPerson(const QString &demoFolderTool, const QString &folder, QProcessEnvironment env)
{
    QProcess demo;
    // The tool runs on the offscreen platform, so it needs no display; env is a copy, so the
    // caller's environment keeps xcb.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    demo.setProcessEnvironment(env);
    demo.start(demoFolderTool, {folder, QStringLiteral("demo")});
    // Waits up to 60 s; on a timeout the message names the tool and QProcess's error.
    if (!demo.waitForFinished(60000))
        return QStringLiteral("%1 did not end: %2").arg(demoFolderTool, demo.errorString());
    if (demo.exitCode() != 0)
        return QStringLiteral("%1 ended with %2: %3")
            .arg(demoFolderTool)
            .arg(demo.exitCode())
            .arg(QString::fromLocal8Bit(demo.readAllStandardError()));
    // An empty string means success.
    return QString();
}

std::function<bool(const uimap::UiItem &)> IsWindow(const QString &name)
{
    return [name](const uimap::UiItem &l) { return l.kind == QLatin1String("window") && l.path == name; };
}

bool IsMessageText(const uimap::UiItem &l)
{
    return l.path.startsWith(QLatin1String("FMessage/")) && l.cls == QLatin1String("QLabel") && !l.text.isEmpty();
}

ProgramOnX::~ProgramOnX()
{
    if (Running()) {
        process->kill();
        // Waits up to 5 s so the killed process has ended before its QProcess is destroyed.
        process->waitForFinished(5000);
    }
}

bool ProgramOnX::Start(QStringList command, QProcessEnvironment env, const QString &mapFile, QString *error)
{
    m_map = mapFile;
    // Removing the old map keeps a map from an earlier run from being read as this start's.
    QFile::remove(m_map);
    env.insert(QStringLiteral("TARV_UI_MAP"), m_map);
    process->setProcessEnvironment(env);
    // With merged channels, Output() returns stderr together with stdout.
    process->setProcessChannelMode(QProcess::MergedChannels);
    const QString program = command.takeFirst();
    process->start(program, command);
    if (!process->waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("%1 did not start: %2").arg(program, process->errorString());
        return false;
    }
    return true;
}

const uimap::UiItem *ProgramOnX::WaitFor(const std::function<bool(const uimap::UiItem &)> &pred, uimap::UiMap *seen,
                                         int ms) const
{
    testenv::WaitFor([&] {
        *seen = Map();
        // The wait also ends when the program exits, so a failed start does not take the full ms.
        return seen->Find(pred) != nullptr || !Running();
    }, ms);
    // The program may have written its last map between that read and its end.
    if (!seen->Find(pred))
        *seen = Map();
    return seen->Find(pred);
}

bool ProgramOnX::PressOk(const xtest::XServer &x) const
{
    uimap::UiMap seen;
    testenv::WaitFor([&] {
        seen = Map();
        // Stops polling once the splash window is gone, or after 15 s; the last map read is
        // searched either way.
        return !seen.Find(IsWindow(QStringLiteral("frmSplash")));
    }, 15000);
    const uimap::UiItem *ok = seen.Find([](const uimap::UiItem &l) {
        return l.path.startsWith(QLatin1String("FMessage/")) && l.cls == QLatin1String("QPushButton");
    });
    if (!ok)
        return false;
    // The pointer goes to the centre of the button's recorded rectangle, then mouse button 1
    // clicks there.
    const QPoint c = ok->rect.center();
    x.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y())});
    x.Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    return true;
}

} // namespace startx
