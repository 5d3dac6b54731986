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

} // namespace fsys
