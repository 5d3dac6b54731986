/*
 * Keeps a table of child entries by name, filled by TARV_CHILD_ENTRY before main() runs;
 * RunChildEntry finds the one a "--child=NAME" argument asks for. The other helpers each stand
 * alone. WaitFor pumps the event loop until a condition holds. AnswerNextModal polls for a modal
 * window from a heap timer that frees itself. The rest copy the shipped files, read a file's mode
 * bits, and set the process umask for a scope.
 */
#include "tests/support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <sys/stat.h>

namespace testenv {

namespace {
// Filled while the binary's statics are made, before main(): a function's own static is made
// on first use, whatever the order of the files.
std::map<std::string, ChildEntry> &ChildEntries()
{
    static std::map<std::string, ChildEntry> entries;
    return entries;
}
const char kChildPrefix[] = "--child=";
} // namespace

bool RegisterChildEntry(const char *name, ChildEntry entry)
{
    // A second registration under the same name replaces the first. Returning true lets the macro
    // use the call as a static's initializer.
    ChildEntries()[name] = entry;
    return true;
}

QString ChildArgument(const char *name)
{
    return QString::fromLatin1(kChildPrefix) + QString::fromLatin1(name);
}

bool RunChildEntry(int argc, char **argv, int *code)
{
    const std::string prefix = kChildPrefix;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind(prefix, 0) is a starts-with test. The first matching argument decides, so
        // "--child=Foo" looks up "Foo".
        if (arg.rfind(prefix, 0) != 0)
            continue;
        const auto found = ChildEntries().find(arg.substr(prefix.size()));
        // A child asked for by a name this binary does not know is a fault of the parent test.
        *code = found == ChildEntries().end() ? 125 : found->second();
        return true;
    }
    return false;
}

QString MakeTempDir(const QString &prefix)
{
    QTemporaryDir dir(QDir::tempPath() + "/" + prefix + "-XXXXXX");
    // Without this, the QTemporaryDir destructor would delete the folder on return.
    dir.setAutoRemove(false);
    return dir.path();
}

bool WaitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return pred();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void AnswerNextModal(const QString &buttonName, int timeoutMs)
{
    // Both objects outlive this call; they are freed once the button is pressed or the time runs
    // out.
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, buttonName, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal) {
            if (auto *b = modal->findChild<QAbstractButton *>(buttonName)) {
                // Stopped before the click, so a later tick cannot press a button again.
                timer->stop();
                timer->deleteLater();
                delete clock;
                b->click();
                return;
            }
        }
        // When no modal has the button by then, the timer goes away without pressing anything.
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
}

QStringList ShippedFiles(bool withProgram)
{
    // The build copies the whole of data/ beside the program (app/CMakeLists.txt).
    QStringList names = QDir(QStringLiteral(TARV_SOURCE_DIR "/data")).entryList(QDir::Files, QDir::Name);
    if (withProgram)
        names << QStringLiteral("TarveloPC");
    return names;
}

QString CopyShippedFiles(const QString &dir, bool withProgram, const QString &from)
{
    for (const QString &name : ShippedFiles(withProgram)) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = dir + QLatin1Char('/') + name;
        // QFile::copy does not overwrite, so a file already in dir is reported as not copied.
        if (!QFile::copy(source, target))
            return name;
        // Copies the source's permissions, such as the program's execute bits.
        QFile::setPermissions(target, QFile::permissions(source));
    }
    return QString();
}

int FileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Keeps the permission, setuid, setgid and sticky bits: a mode of 0100644 gives 0644.
    return int(st.st_mode & 07777);
}

// umask returns the mask it replaces; the destructor puts that one back.
Umask::Umask(unsigned mask) : m_before(::umask(mode_t(mask))) {}

Umask::~Umask()
{
    ::umask(mode_t(m_before));
}

} // namespace testenv
