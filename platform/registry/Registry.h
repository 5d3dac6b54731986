#pragma once
// The per-user program settings: text values kept by application, section and key, in an INI
// file of the person's settings folder, $XDG_CONFIG_HOME/<application>/<application>.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset or not absolute). The folder is looked up on
// every call, so a change of XDG_CONFIG_HOME takes effect at once.
//
// Any character of a value survives a save and a load, NUL and the control characters
// included (encrypted credentials are stored here).
#include <QString>
#include <stdexcept>

namespace registry {

// A settings file that cannot be written, or that is not written over because what it holds
// could not be read.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings file of an application.
QString SettingsFilePath(const QString &appName);

// What the settings file of an application is like.
enum class FileState {
    Usable,       // a settings file that can be read, or none yet
    Unreadable,   // there, but its mode (or its folder's) keeps it from being read
    Broken,       // read, but no settings file: NUL or other control bytes, a line that is
                  // neither a section, a key with its value, a comment nor blank
};
FileState Inspect(const QString &appName);

// Whether a save could write the settings file: the file and its folder let this process
// write, or the missing folders can be made.
bool Writable(const QString &appName);

// Renames a broken settings file beside itself, to "<file>.unreadable-<yyyyMMdd-HHmmss>"
// (with "-2", "-3", ... where that name is taken), so that what it held stays for its owner
// and the next save starts a new file. The new name, or "" when it could not be renamed.
QString SetAside(const QString &appName);

// The stored value, or defaultValue when the key is not there (or the file is broken).
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());

// Stores a value (creating the file, the section and the key as needed); throws RegistryError
// when the file cannot be written, and without writing when the file is there but unreadable
// or broken: a file whose content was not read is never written over.
void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);

// Removes one key, or the whole section when key is empty. A key or section that is not
// there is no error; throws RegistryError when the file cannot be written (or is unreadable or
// broken, as SaveSetting).
void DeleteSetting(const QString &appName, const QString &section, const QString &key = QString());

} // namespace registry
