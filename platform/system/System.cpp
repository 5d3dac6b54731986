#include "platform/system/System.h"

#include "platform/forms/TopWindow.h"
#include "platform/fs/FileSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sysplat {

namespace {
QString g_logonName;
std::optional<bool> g_online;
} // namespace

void SetLogonName(const QString &name)
{
    g_logonName = name;
}

void SetOnlineOverride(std::optional<bool> online)
{
    g_online = online;
}

QString LogonName()
{
    if (!g_logonName.isEmpty())
        return g_logonName;
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

void Beep()
{
    QApplication::beep();
}

static bool HasDefaultRoute()
{
    QFile f(QStringLiteral("/proc/net/route"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    f.readLine(); // header
    while (!f.atEnd()) {
        const QList<QByteArray> cols = f.readLine().simplified().split(' ');
        // Iface Destination Gateway Flags ...; flags bit 1 (RTF_UP)
        if (cols.size() < 4)
            continue;
        if (cols[0] == "lo")
            continue;
        bool ok = false;
        const uint flags = cols[3].toUInt(&ok, 16);
        if (cols[1] == "00000000" && ok && (flags & 0x1))
            return true;
    }
    return false;
}

bool InternetConnected(int16_t &flags)
{
    const bool on = g_online ? *g_online : HasDefaultRoute();
    flags = on ? 1 : 0;
    return on;
}

// A folder that only this user can write: a directory (not a link) owned by the user, with no
// permission for the group or others.
static bool IsPrivateFolder(const QString &dir, bool narrow, QString *problem)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0) {
        *problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *problem = QStringLiteral("it is not a folder");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *problem = QStringLiteral("the folder belongs to another user");
        return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && (!narrow || ::chmod(QFile::encodeName(dir).constData(), st.st_mode & S_IRWXU) != 0)) {
        *problem = QStringLiteral("others may use the folder");
        return false;
    }
    return true;
}

QString SingleInstance::LockFolder(QString *problem)
{
    QString why;
    // The session's runtime folder, when it is the person's own.
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime, false, &why))
        return runtime;
    // Else a folder of the person's own, which no other user can make or fill beforehand (a
    // folder in the shared temporary folder could be).
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("no home folder");
        return QString();
    }
    const QString dir = base + QStringLiteral("/TarveloPC");
    QDir().mkpath(base);
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    if (!IsPrivateFolder(dir, true, &why)) {
        if (problem)
            *problem = dir + QStringLiteral(": ") + why;
        return QString();
    }
    return dir;
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_key(key)
{
    onRestoreRequest = &SingleInstance::RestoreIfMinimised;
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::PrevInstance(const QString &windowTitle)
{
    const Claim claim = ClaimFirst(windowTitle);
    return claim == Claim::Answered || claim == Claim::NoAnswer;
}

SingleInstance::Claim SingleInstance::ClaimFirst(const QString &windowTitle)
{
    m_problem.clear();
    const QString folder = LockFolder(&m_problem);
    if (folder.isEmpty()) {
        m_lockPath = QString();
        return Claim::Unusable;
    }
    const QString base = folder + QStringLiteral("/") + m_key + QStringLiteral("-") + QString::number(::getuid());
    m_lockPath = base + QStringLiteral(".lock");
    const QString serverName = base + QStringLiteral(".sock");
    m_lock = std::make_unique<fsys::FileLock>(m_lockPath);
    switch (m_lock->TryLock(0600)) {
    case fsys::FileLock::Outcome::Taken:
        // Who holds it, for a person who looks.
        m_lock->WriteContent(QByteArray::number(qint64(::getpid())) + '\n');
        Listen(serverName);
        return Claim::First;
    case fsys::FileLock::Outcome::Failed:
        m_problem = QString::fromLocal8Bit(std::strerror(m_lock->Errno()));
        m_lock.reset();
        return Claim::Unusable;
    case fsys::FileLock::Outcome::HeldElsewhere:
        break;
    }
    m_lock.reset();
    // A live process holds the lock: it is asked to bring its window back, and waited for
    // until it has done so, so that it happens before this one ends.
    QLocalSocket sock;
    sock.connectToServer(serverName);
    if (!sock.waitForConnected(1000))
        return Claim::NoAnswer;
    sock.write("restore\n" + windowTitle.toUtf8() + "\n");
    sock.waitForBytesWritten(1000);
    const bool answered = sock.waitForReadyRead(3000) && sock.readAll().startsWith("ok");
    sock.disconnectFromServer();
    return answered ? Claim::Answered : Claim::NoAnswer;
}

void SingleInstance::Listen(const QString &serverName)
{
    // A socket left by a copy that crashed is in the way; no live copy has it, since the lock
    // was free.
    QLocalServer::removeServer(serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(serverName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // The request is two lines: the command and the window title.
                QByteArray buf = s->property("buf").toByteArray() + s->readAll();
                s->setProperty("buf", buf);
                if (buf.count('\n') < 2)
                    return;
                const QList<QByteArray> lines = buf.split('\n');
                if (lines[0] == "restore" && onRestoreRequest)
                    onRestoreRequest(QString::fromUtf8(lines[1]));
                s->write("ok\n");
                s->flush();
            });
        }
    });
}

void SingleInstance::RestoreIfMinimised(const QString &windowTitle)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() != windowTitle)
            continue;
        if (w->isMinimized()) {
            forms::ShowNormal(w);
            w->raise();
            w->activateWindow();
        }
        return;
    }
}

} // namespace sysplat
