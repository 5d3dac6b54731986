#pragma once
// The file operations the program uses: delete, rename, and the hidden/normal attribute. Linux
// has no hidden bit: the attribute is kept as a flag of the file (an extended attribute where
// the file system takes one, and in this process's memory in any case), and the file is never
// renamed for it.
#include <QString>

namespace fsys {

enum Attributes { Normal = 0, Hidden = 2 };

// The person's folder of configuration files: $XDG_CONFIG_HOME when it is an absolute path,
// else $HOME/.config; looked up on every call.
QString ConfigHome();

bool FileExists(const QString &path);
// Deletes a file; false when it was there and could not be deleted.
bool DeleteFile(const QString &path);
// Renames (moves) a file within its file system, replacing nothing: false when target exists
// or the rename failed.
bool MoveFile(const QString &from, const QString &to);
// Renames over an existing target in one step (rename(2)), so the target is either the old or
// the new file, never missing.
bool ReplaceFile(const QString &from, const QString &to);

void SetAttributes(const QString &path, int attributes);
int GetAttributes(const QString &path);

// Flushes a file's data and its folder entry to disk.
bool SyncFile(const QString &path);

// Files that hold what only their owner may read (the database, the settings with the
// credentials). CreatePrivateFile makes a new empty file of mode 0600, whatever the umask;
// false when the file exists already or cannot be made. NarrowToOwner takes every permission
// of the group and of others away from a file; true when the file is not there or is its
// owner's alone now. MakePrivate does the one or the other: a file for its owner alone.
bool CreatePrivateFile(const QString &path);
bool NarrowToOwner(const QString &path);
bool MakePrivate(const QString &path);

// Whether this process may write the file or folder (the system's own check, which counts the
// process's rights, not only the mode bits).
bool CanWrite(const QString &path);

// A lock on a file that one running process holds for as long as it keeps the object (flock).
// The system lets it go when the process ends, however it ends, so a lock of a copy that
// crashed is free again at once; a lock that is held always has a live holder.
class FileLock {
public:
    enum class Outcome {
        Taken,          // this object holds the lock now
        HeldElsewhere,  // another open of the file holds it (another process, as a rule)
        Failed,         // the file could not be made or opened: Errno() tells why
    };
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Makes the file when it is not there (with the permission bits mode, whatever the umask)
    // and takes the lock without waiting. A file that another user made and this one may only
    // read is locked all the same. Taking it again while held is Taken.
    Outcome TryLock(unsigned mode = 0644);
    bool IsHeld() const { return m_fd >= 0; }
    // The errno of the last Failed.
    int Errno() const { return m_errno; }
    const QString &Path() const { return m_path; }
    // Writes text as the whole content of the held file (who holds it); false when not held or
    // the file could not be written.
    bool WriteContent(const QByteArray &text);
    // Lets the lock go (the file stays).
    void Unlock();

private:
    QString m_path;
    int m_fd = -1;
    int m_errno = 0;
};

} // namespace fsys
