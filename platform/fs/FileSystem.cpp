/*
 * Wraps POSIX calls for the program's file operations. The hidden flag is kept twice: in a
 * process-wide set of absolute paths and in an extended attribute. GetAttributes consults the set
 * first and the attribute second, so a flag set in this process reads back even where the file
 * system took no attribute. Delete, move and replace carry the in-memory entry along with the
 * file. A FileLock owns one open descriptor whose flock is the lock, and closing that descriptor
 * releases it.
 */
#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fsys {

// Name of the extended attribute; its value is the single byte "1" when the file is hidden.
static const char *kHiddenAttr = "user.tarv.hidden";

// Created on first use and shared by the whole process. It is keyed by absolute path, so a
// relative and an absolute name of the same file find the same entry.
static QSet<QString> &HiddenInMemory()
{
    static QSet<QString> s;
    return s;
}

QString ConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

bool FileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

bool DeleteFile(const QString &path)
{
    // The in-memory flag is dropped first, whether or not the file is there.
    HiddenInMemory().remove(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

bool MoveFile(const QString &from, const QString &to)
{
    // rename(2) silently replaces an existing target, so an existing one is refused here first.
    if (QFileInfo::exists(to))
        return false;
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::rename(a.constData(), b.constData()) != 0)
        return false;
    const QString absFrom = QFileInfo(from).absoluteFilePath();
    // The flag follows the file only when the source had one in memory; the extended attribute
    // stays on the renamed file by itself.
    if (HiddenInMemory().remove(absFrom))
        HiddenInMemory().insert(QFileInfo(to).absoluteFilePath());
    return true;
}

bool ReplaceFile(const QString &from, const QString &to)
{
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::rename(a.constData(), b.constData()) != 0)
        return false;
    // The replaced target's own flag goes first, then the source's moves over. A hidden source
    // over a normal target leaves the target hidden; a normal source over a hidden one leaves it
    // normal in memory.
    HiddenInMemory().remove(QFileInfo(to).absoluteFilePath());
    if (HiddenInMemory().remove(QFileInfo(from).absoluteFilePath()))
        HiddenInMemory().insert(QFileInfo(to).absoluteFilePath());
    return true;
}

void SetAttributes(const QString &path, int attributes)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QFile::encodeName(abs);
    // Only the Hidden bit (value 2) is looked at; other bits are ignored.
    if (attributes & Hidden) {
        HiddenInMemory().insert(abs);
        ::setxattr(name.constData(), kHiddenAttr, "1", 1, 0);
    } else {
        HiddenInMemory().remove(abs);
        ::removexattr(name.constData(), kHiddenAttr);
    }
}

int GetAttributes(const QString &path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (HiddenInMemory().contains(abs))
        return Hidden;
    char v = 0;
    // At most one byte is read. A longer attribute value makes getxattr fail with ERANGE, and the
    // file counts as Normal.
    if (::getxattr(QFile::encodeName(abs).constData(), kHiddenAttr, &v, 1) == 1 && v == '1')
        return Hidden;
    return Normal;
}

bool SyncFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    // The folder is synced too, so that a new or renamed entry reaches the disk. Its failure does
    // not change the result, which reflects the file's own fsync.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return ok;
}

bool CreatePrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes an existing file fail, so its content is never touched. The mode given to open
    // is reduced by the umask.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The umask only takes bits away; one that took the owner's own is undone as well.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    // A file whose mode could not be set is removed, so that no file with other bits is left
    // behind.
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

bool NarrowToOwner(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // A missing file counts as success; any other stat failure counts as failure.
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    // Only the owner's bits are kept: 0644 becomes 0600 and 0755 becomes 0700.
    return ::chmod(name.constData(), st.st_mode & S_IRWXU) == 0;
}

bool MakePrivate(const QString &path)
{
    // Creation is tried first. If it fails because the file exists, that file is narrowed instead;
    // the result is false when neither works.
    return CreatePrivateFile(path) || (FileExists(path) && NarrowToOwner(path));
}

bool CanWrite(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

FileLock::FileLock(const QString &path) : m_path(path) {}

FileLock::~FileLock()
{
    Unlock();
}

void FileLock::Unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FileLock::Outcome FileLock::TryLock(unsigned mode)
{
    // Already held: no second descriptor is opened.
    if (m_fd >= 0)
        return Outcome::Taken;
    const QByteArray name = QFile::encodeName(m_path);
    // A holder that ends may remove or replace the file between our open and our lock: the
    // lock counts only on the file that still stands under the name.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // O_NOFOLLOW makes a symbolic link at the name fail instead of being followed. mode & 0777
        // keeps the permission bits only, and the fchmod below undoes the umask.
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 0777);
        if (fd >= 0) {
            ::fchmod(fd, mode & 0777);
        } else if (errno == EEXIST) {
            // A file that exists is opened without creating. When writing is refused, it is opened
            // read-only, since flock works on such a descriptor too.
            fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
                fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            // The file vanished between the two opens, so the loop tries again.
            if (fd < 0 && errno == ENOENT)
                continue;
        }
        if (fd < 0) {
            m_errno = errno;
            return Outcome::Failed;
        }
        // LOCK_NB means the call never waits. EWOULDBLOCK means another open of the file holds the
        // lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK)
                return Outcome::HeldElsewhere;
            m_errno = e;
            return Outcome::Failed;
        }
        struct stat held {}, named {};
        // The locked descriptor's device and inode are compared with what the name points to now.
        // On a mismatch the file was replaced or removed, so the descriptor is closed and the loop
        // retries; after 8 attempts the result is Failed with EAGAIN.
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            return Outcome::Taken;
        }
        ::close(fd);
    }
    m_errno = EAGAIN;
    return Outcome::Failed;
}

bool FileLock::WriteContent(const QByteArray &text)
{
    // Truncating first means a shorter text leaves no tail of the older content. pwrite at offset
    // 0 does not depend on the file position.
    if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0)
        return false;
    return ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) == text.size();
}

} // namespace fsys
