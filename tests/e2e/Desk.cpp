/*
 * Starts the program under test and drives it from outside. Program wraps one QProcess and keeps
 * its merged output, which it reads whenever it is asked for output, waits or kills. Desk moves
 * the pointer and types through xdotool, stamping a time after each action in the file system's
 * clock. Map and WaitFor use that stamp to accept only UI maps written after the action, and Click
 * scrolls an item into view by pressing scroll bar arrows before it clicks. SqlCipher runs
 * statements through the sqlcipher command line and splits its tab-separated output into rows.
 */
#include "tests/e2e/Desk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <csignal>
#include <map>

namespace e2e {

namespace {

// A map is taken as showing the effect of an action when it was written this long after it.
constexpr int kSettleMs = 60;

} // namespace

// ---- the program's process -----------------------------------------------------------------

Program::~Program()
{
    Kill();
}

bool Program::Start(const QString &binary, const QProcessEnvironment &env, QString *error)
{
    // Any earlier process is killed first, and the clear then drops its output, so Output covers
    // only the new run.
    Kill();
    m_output.clear();
    m_process = std::make_unique<QProcess>();
    // Merged channels put stderr and stdout into one stream, so a single readAll gets both in the
    // order they came.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(QFileInfo(binary).absolutePath());
    m_process->start(binary, {});
    if (!m_process->waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("%1 did not start: %2").arg(binary, m_process->errorString());
        return false;
    }
    return true;
}

bool Program::Running() const
{
    // False before any Start and once the process has ended or been killed.
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool Program::WaitForEnd(int timeoutMs)
{
    if (!m_process)
        return true;
    QElapsedTimer t;
    t.start();
    // Output is read in 100 ms slices while waiting; the deadline is checked before each slice, so
    // a timeout returns false up to about 100 ms late, with the process still running.
    while (m_process->state() != QProcess::NotRunning) {
        if (t.elapsed() > timeoutMs)
            return false;
        m_process->waitForFinished(100);
        m_output += QString::fromLocal8Bit(m_process->readAll());
    }
    // Catches whatever arrived between the last slice and the end of the process.
    m_output += QString::fromLocal8Bit(m_process->readAll());
    return true;
}

QString Program::Output()
{
    if (m_process) {
        // Nothing reads the pipe while the test waits elsewhere: take what is waiting in it.
        m_output += QString::fromLocal8Bit(m_process->readAll());
        // Keeps reading while data arrives within 100 ms, so it returns once the pipe has been
        // quiet that long or the process has ended.
        while (m_process->state() != QProcess::NotRunning && m_process->waitForReadyRead(100))
            m_output += QString::fromLocal8Bit(m_process->readAll());
    }
    return m_output;
}

long Program::ResidentKb() const
{
    if (!Running())
        return 0;
    // Reads VmRSS from the Linux process status, e.g. "VmRSS:   123456 kB" becomes "123456 kB"
    // after mid(6) and trimming, then 123456. Any failure gives 0, the same as a stopped program.
    QFile f(QStringLiteral("/proc/%1/status").arg(m_process->processId()));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void Program::Kill()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // The process gets no chance to clean up; the output it wrote before it died is still
        // appended, so Output after Kill shows its end.
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_output += QString::fromLocal8Bit(m_process->readAll());
}

// ---- the desk ------------------------------------------------------------------------------

Desk::Desk(xtest::XServer *x, QString mapFile, QString shotsDir)
    : m_x(x), m_mapFile(std::move(mapFile)), m_shotsDir(std::move(shotsDir))
{
    QDir().mkpath(m_shotsDir);
}

void Desk::Note(const QString &what)
{
    m_history << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + what;
}

void Desk::Acted()
{
    // The moment is taken in the clock the map's file times are written in, the file system's:
    // a test that moves the wall clock of its processes (the week outside working hours) does
    // not move the times the kernel writes.
    QFile stamp(m_mapFile + QStringLiteral(".acted"));
    // The stamp file's modification time is used only when it was written; otherwise the wall
    // clock is the fallback, which can differ from the file times when a test moves the clock.
    if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate) && stamp.write("1", 1) == 1) {
        stamp.close();
        m_lastAction = QFileInfo(stamp).lastModified();
        return;
    }
    m_lastAction = QDateTime::currentDateTime();
}

UiMap Desk::Map(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    UiMap map;
    for (;;) {
        // Before any action (an invalid m_lastAction) any non-empty map is taken. After an action
        // stamped at 10:00:00.000, a map written at .050 is refused and one written at .070 is
        // accepted. On timeout the last map read comes back marked stale, and it may be empty.
        map = ReadUiMap(m_mapFile);
        // The program rewrites the map four times a second: one written after the last
        // action shows what that action did (or that it did nothing yet).
        if (!map.Empty() && (!m_lastAction.isValid() || map.written > m_lastAction.addMSecs(kSettleMs)))
            return map;
        if (t.elapsed() > timeoutMs) {
            map.stale = true;
            return map;
        }
        QThread::msleep(50);
    }
}

bool Desk::WaitFor(const std::function<bool(const UiMap &)> &pred, int timeoutMs, UiMap *last)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Each round gives Map the time left, but at least 100 ms. A stale map that is not empty
        // still goes to pred, and last gets the final map whether or not it matched.
        const UiMap map = Map(std::max<int>(100, timeoutMs - int(t.elapsed())));
        const bool ok = !map.Empty() && pred(map);
        if (last)
            *last = map;
        if (ok)
            return true;
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
}

bool Desk::Xdo(const QStringList &args) const
{
    const xtest::RunResult r = m_x->Run(QStringLiteral("xdotool"), args, 10000);
    return r.finished && r.exitCode == 0;
}

bool Desk::MoveTo(QPoint p)
{
    // "--sync" waits for the pointer to arrive, and so for ever when it is there already.
    if (m_pointer == p)
        return true;
    // After a failed move the pointer's place is unknown, so (-1,-1) makes the next MoveTo move
    // again.
    const bool ok = Xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y())});
    m_pointer = ok ? p : QPoint(-1, -1);
    return ok;
}

bool Desk::ClickAt(QPoint p, int button)
{
    Note(QStringLiteral("click %1 at %2,%3").arg(button).arg(p.x()).arg(p.y()));
    // Acted is stamped even when the click failed, so the next Map waits for a map written after
    // this attempt.
    const bool ok = MoveTo(p) && Xdo({QStringLiteral("click"), QString::number(button)});
    Acted();
    return ok;
}

bool Desk::DoubleClickAt(QPoint p)
{
    Note(QStringLiteral("double click at %1,%2").arg(p.x()).arg(p.y()));
    const bool ok = MoveTo(p) && Xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                            QStringLiteral("80"), QStringLiteral("1")});
    Acted();
    return ok;
}

bool Desk::Click(const UiItem &item, int button, QString *why, int leftOffset)
{
    // At most 30 rounds: click the point if it shows, else click the centre of the visible part,
    // else scroll one step and look again.
    UiItem target = item;
    UiMap map = ReadUiMap(m_mapFile);
    const auto point = [&](const UiItem &t) {
        // A leftOffset of zero or more clicks that far from the item's left edge at mid height,
        // e.g. x 100 with offset 10 clicks at x 110; a negative offset clicks the centre.
        return leftOffset >= 0 ? QPoint(t.rect.x() + leftOffset, t.rect.center().y()) : t.Centre();
    };
    // A person scrolls the area the item is in until it shows, then clicks it.
    for (int tries = 0; tries < 30; ++tries) {
        const QRect visible = map.VisibleRect(target);
        if (visible.contains(point(target)))
            return ClickAt(point(target), button);
        // Only for centre clicks: enough shows when the visible part is at least 8 pixels, or the
        // item's full size if smaller, in each direction.
        if (leftOffset < 0 && visible.width() >= std::min(target.rect.width(), 8) && visible.height() >= std::min(target.rect.height(), 8))
            return ClickAt(visible.center(), button);
        const QString area = map.ScrollAreaOf(target);
        const UiItem *areaItem = map.Widget(area);
        const UiItem *h = map.Widget(area + QStringLiteral("/qt_scrollarea_hcontainer"));
        const UiItem *v = map.Widget(area + QStringLiteral("/qt_scrollarea_vcontainer"));
        // Gives up when the item lies in no scroll area or the area has no scroll bar.
        if (area.isEmpty() || !areaItem || (!h && !v))
            break;
        // The view is the area's visible part without its bars: its width ends at the vertical
        // bar's left edge and its height at the horizontal bar's top.
        const QRect view = map.VisibleRect(*areaItem).intersected(QRect(areaItem->rect.topLeft(),
            QSize(v ? v->rect.left() - areaItem->rect.left() : areaItem->rect.width(),
                  h ? h->rect.top() - areaItem->rect.top() : areaItem->rect.height())));
        const QPoint p = point(target);
        QPoint press;
        // The arrows at the scroll bars' ends move the area a step at a time.
        if (h && p.x() > view.right())
            press = QPoint(h->rect.right() - 5, h->rect.center().y());
        else if (h && p.x() < view.left())
            press = QPoint(h->rect.left() + 5, h->rect.center().y());
        else if (v && p.y() > view.bottom())
            press = QPoint(v->rect.center().x(), v->rect.bottom() - 5);
        else if (v && p.y() < view.top())
            press = QPoint(v->rect.center().x(), v->rect.top() + 5);
        else
            break;
        // Four clicks on one arrow per round; the horizontal bar is tried before the vertical. Map
        // then waits for a map written after the last click.
        for (int i = 0; i < 4; ++i)
            ClickAt(press);
        map = Map();
        // The same item, wherever it is now.
        bool found = false;
        // The item is matched again by kind, path, class and text because its rect has changed;
        // the first match is taken.
        for (const UiItem &i : map.items)
            if (i.kind == target.kind && i.path == target.path && i.cls == target.cls && i.text == target.text) {
                target = i;
                found = true;
                break;
            }
        if (!found)
            break;
    }
    if (why)
        *why = QStringLiteral("%1 %2 \"%3\" cannot be brought into view").arg(target.kind, target.path, target.text);
    return false;
}

bool Desk::Type(const QString &text)
{
    Note(QStringLiteral("type \"%1\"").arg(text));
    // Keys are typed 30 ms apart.
    const bool ok = Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    Acted();
    return ok;
}

bool Desk::Key(const QString &combination)
{
    Note(QStringLiteral("key %1").arg(combination));
    const bool ok = Xdo({QStringLiteral("key"), combination});
    Acted();
    return ok;
}

QString Desk::ActiveWindow() const
{
    const xtest::RunResult r = m_x->Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, 5000);
    // Empty when xdotool fails, including when it finds no active window.
    return r.finished && r.exitCode == 0 ? r.out.trimmed() : QString();
}

QString Desk::WindowState(const QString &windowId) const
{
    const xtest::RunResult r = m_x->Run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("WM_STATE")}, 5000);
    if (!r.finished || r.exitCode != 0)
        return QString();
    // The word after "window state:" in the xprop output, e.g. Normal or Iconic; empty when xprop
    // fails or the property is absent.
    static const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
    return state.match(r.out).captured(1);
}

QString Desk::Screenshot(const QString &name) const
{
    const QString file = m_shotsDir + QLatin1Char('/') + name + QStringLiteral(".png");
    // The result of import is not checked: the path is returned even if no file was written.
    m_x->Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}, 20000);
    return file;
}

// ---- the database, from outside --------------------------------------------------------------

bool SqlCipher(const QString &file, const QString &key, const QString &statements, QList<QStringList> *rows,
               QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // With -bail sqlcipher stops at the first statement that fails.
    p.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("sqlcipher did not start: ") + p.errorString();
        return false;
    }
    // Single quotes in the key are doubled to keep the SQL literal whole, e.g. a'b becomes 'a''b'.
    QString script = QStringLiteral("PRAGMA key = '%1';\n").arg(QString(key).replace(QLatin1Char('\''), QStringLiteral("''")));
    // NULL is printed as <NULL>, so callers can tell it from an empty string.
    script += QStringLiteral(".mode list\n.separator \"\\t\"\n.nullvalue <NULL>\n");
    script += statements;
    if (!script.endsWith(QLatin1Char('\n')))
        script += QLatin1Char('\n');
    p.write(script.toUtf8());
    // Closing stdin gives sqlcipher the end of its input, so it exits after the last statement.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        if (error)
            *error = QStringLiteral("sqlcipher did not finish");
        return false;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    // Any text on stderr counts as failure, even with exit code 0.
    if (p.exitCode() != 0 || !err.isEmpty()) {
        if (error)
            *error = QStringLiteral("sqlcipher (exit %1): %2").arg(p.exitCode()).arg(err);
        return false;
    }
    if (rows) {
        rows->clear();
        // Each non-empty output line becomes one row, split on tabs into its columns.
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (!line.isEmpty())
                *rows << line.split(QLatin1Char('\t'));
    }
    return true;
}

} // namespace e2e
