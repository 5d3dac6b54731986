#include "platform/registry/Registry.h"

#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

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

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings settings(PrivateFile(appName, false), QSettings::IniFormat);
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
    QSettings settings(PrivateFile(appName, true), QSettings::IniFormat);
    settings.setValue(Path(section, key), value);
    Commit(settings);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    QSettings settings(PrivateFile(appName, true), QSettings::IniFormat);
    settings.remove(key.isEmpty() ? section : Path(section, key));
    Commit(settings);
}

} // namespace registry
