#include "platform/registry/Registry.h"

#include "platform/fs/FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

namespace registry {

namespace {

QString Path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// The file holds the service credentials: it is its owner's alone. Before a write it is made
// so (QSettings keeps the mode of the file it replaces), before a read a file that an earlier
// version left readable by others is narrowed.
QString PrivateFile(const QString &appName, bool writing)
{
    const QString path = SettingsFilePath(appName);
    if (writing) {
        // Where the folder or the file cannot be made, QSettings says so when it writes.
        QDir().mkpath(QFileInfo(path).absolutePath());
        fsys::MakePrivate(path);
    } else {
        fsys::NarrowToOwner(path);
    }
    return path;
}

FileState InspectFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return FileState::Usable;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileState::Unreadable;
    // An editor may have put a byte-order mark in front, which the reader skips.
    if (data.startsWith("\xef\xbb\xbf"))
        data.remove(0, 3);
    // The reader escapes every control character of a value: a file that holds one raw was
    // not written by it (a power loss leaves NUL bytes, a wrong copy random ones).
    for (const char c : data) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return FileState::Broken;
    }
    // Each line is blank, a comment (";" or "#"), a section or a key with its value; a line
    // ending in a backslash goes on in the next one.
    bool continued = false;
    for (const QByteArray &raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        const bool continues = line.endsWith('\\');
        if (!continued && !line.isEmpty() && !line.startsWith(';') && !line.startsWith('#')) {
            if (line.startsWith('[') ? !line.contains(']') : !line.contains('='))
                return FileState::Broken;
        }
        continued = continues;
    }
    return FileState::Usable;
}

// The file is written through a new one beside it, renamed over it: both the file and its
// folder (or the nearest folder that is there, where the missing ones are made) must let this
// process write, as its effective ids and capabilities have it.
bool MayWrite(const QString &path)
{
    const auto access = [](const QString &p, int mode) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(p).constData(), mode, AT_EACCESS) == 0;
    };
    const QFileInfo info(path);
    if (info.exists() && !access(path, W_OK))
        return false;
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    return QFileInfo(folder).isDir() && access(folder, W_OK | X_OK);
}

// Nothing is written over a file whose content was not read.
void RefuseUnread(const QString &path)
{
    switch (InspectFile(path)) {
    case FileState::Usable:
        return;
    case FileState::Unreadable:
        throw RegistryError("cannot read the settings file " + path.toStdString() + ": it is not written over");
    case FileState::Broken:
        throw RegistryError("the settings file " + path.toStdString() + " is not one: it is not written over");
    }
}

void Commit(QSettings &settings)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw RegistryError("cannot write the settings file " + settings.fileName().toStdString());
}

} // namespace

QString SettingsFilePath(const QString &appName)
{
    return fsys::ConfigHome() + QLatin1Char('/') + appName + QLatin1Char('/') + appName + QStringLiteral(".ini");
}

FileState Inspect(const QString &appName)
{
    return InspectFile(SettingsFilePath(appName));
}

bool Writable(const QString &appName)
{
    return MayWrite(SettingsFilePath(appName));
}

QString SetAside(const QString &appName)
{
    const QString path = SettingsFilePath(appName);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return fsys::MoveFile(path, target) ? target : QString();
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const QString path = PrivateFile(appName, false);
    // What a broken file seems to hold is no setting.
    if (InspectFile(path) == FileState::Broken)
        return defaultValue;
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(Path(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    RefuseUnread(SettingsFilePath(appName));
    QSettings settings(PrivateFile(appName, true), QSettings::IniFormat);
    settings.setValue(Path(section, key), value);
    Commit(settings);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    RefuseUnread(SettingsFilePath(appName));
    QSettings settings(PrivateFile(appName, true), QSettings::IniFormat);
    settings.remove(key.isEmpty() ? section : Path(section, key));
    Commit(settings);
}

} // namespace registry
