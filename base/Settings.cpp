// The profile in the settings file, its defaults, the default language and the autostart entry.
#include "base/modMain.h"

#include "base/BaseLog.h"
#include "base/Credentials.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "platform/system/LangId.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <exception>
#include <limits>

namespace modMain {

namespace {

const QString kUser = QStringLiteral("user");
const QString kOrg = QStringLiteral("org");
const QString kTarv = QStringLiteral("tarv");
const QString kStartupEntry = QStringLiteral("Tarvelo Desktop");

QString Get(const QString &section, const QString &key, const QString &def = QString())
{
    return registry::GetSetting(SettingsApp, section, key, def);
}

void Save(const QString &section, const QString &key, const QString &value)
{
    registry::SaveSetting(SettingsApp, section, key, value);
}

// A stored integer, rounded to the nearest (halves to even) as the settings have always been
// read; false when the text is not a number or does not fit 16 bits.
bool ToInt16(const QString &text, int16_t &value)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        return false;
    value = static_cast<int16_t>(r);
    return true;
}

// A numeric option: its stored value, or def when it is missing or not a number.
int16_t GetInt16(const QString &section, const QString &key, int16_t def)
{
    int16_t value = def;
    if (!ToInt16(Get(section, key, QString::number(def)), value))
        return def;
    return value;
}

// A whole number within [min, max] as a setting stores it, or def: a fraction or a value
// outside the range is nothing the program could have written.
int16_t GetWhole(const QString &section, const QString &key, int16_t def, int min, int max)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(Get(section, key, QString::number(def)).trimmed(), &ok);
    if (!ok || !std::isfinite(d) || d != std::floor(d) || d < min || d > max)
        return def;
    return static_cast<int16_t>(d);
}

// A time of day on a clock: "hh:mm" or "hh:mm:ss" with hours 0 to 23 and minutes and seconds
// 0 to 59. Anything else (hours past the day, 61 minutes) would add up to another time.
bool ClockTime(const QString &text, double &secs)
{
    const QStringList fields = text.trimmed().split(QLatin1Char(':'));
    if (fields.size() < 2 || fields.size() > 3)
        return false;
    const int limit[] = {23, 59, 59};
    for (int i = 0; i < fields.size(); ++i) {
        bool ok = false;
        const int v = fields[i].trimmed().toInt(&ok);
        if (!ok || v < 0 || v > limit[i])
            return false;
    }
    // The fields were checked above, so the text always reads.
    const std::optional<int32_t> read = TimeStrToSecs(text);
    if (!read)
        return false;
    secs = *read;
    return secs >= 0 && secs < 86400;
}

// A time of day stored as "hh:mm:ss", or def when it is missing, unreadable or no clock time.
double GetTime(const QString &key, const QString &def)
{
    double secs = 0;
    if (ClockTime(Get(kOrg, key), secs))
        return secs;
    // The defaults are the program's own clock texts.
    return TimeStrToSecs(def).value_or(0);
}

} // namespace

void LoadSettings()
{
    StoredPassword = Get(kUser, QStringLiteral("passw"));
    StoredUserName = Get(kUser, QStringLiteral("user"));
    // Without the encryption component, or with a stored name or password that cannot be read,
    // the credentials stay unread (start-up tells of the component; the commands that sign
    // requests tell of the rest); the rest of the profile still loads, so the program can start.
    QString why;
    if ((!StoredPassword.isEmpty() || !StoredUserName.isEmpty()) && !PrepareCredentials(&why))
        qCWarning(lcBase, "the stored credentials were not read%s%s", why.isEmpty() ? "" : ": ", qPrintable(why));

    PCUserName = Get(kUser, QStringLiteral("pcuser"));
    UserFullName = Get(kUser, QStringLiteral("fullname"));

    // An empty language is taken from the desktop; "0" is English by choice. A value that is
    // not one of the four languages (it would make the string lookup read past its row) is
    // taken from the desktop as well.
    const int16_t langId = GetWhole(kUser, QStringLiteral("langid"), -1, 0, 3);
    if (langId >= 0)
        LangID = langId;
    else
        SetDefaultLang();

    WorkDayStart = GetTime(QStringLiteral("timestart"), QStringLiteral("09:00:00"));
    WorkDayEnd = GetTime(QStringLiteral("timeend"), QStringLiteral("17:00:00"));

    AutoStart = GetInt16(kTarv, QStringLiteral("autostart"), 1);
    AutoCheck = GetInt16(kTarv, QStringLiteral("autocheck"), 1);
    AutoSynch = GetInt16(kTarv, QStringLiteral("autosynch"), 1);
    ShowBalloons = GetInt16(kTarv, QStringLiteral("showballoons"), 1);
    // Any whole number of seconds above 0 is a time-out, also one the options do not list.
    TimeOut = GetWhole(kTarv, QStringLiteral("timeout"), 15, 1, std::numeric_limits<int16_t>::max());
    // A key code of the keyboard and a combination of Shift (1), Ctrl (2) and Alt (4); 0 for
    // either is the hot key removed in the options.
    HotKeyCode = GetWhole(kTarv, QStringLiteral("vkey"), 121, 0, 254);
    HotKeyMask = GetWhole(kTarv, QStringLiteral("vmask"), 2, 0, 7);
}

void SaveSettings()
{
    Save(kUser, QStringLiteral("user"), StoredUserName);
    Save(kUser, QStringLiteral("passw"), StoredPassword);
    Save(kUser, QStringLiteral("pcuser"), PCUserName);
    Save(kUser, QStringLiteral("fullname"), UserFullName);
    Save(kUser, QStringLiteral("langid"), QString::number(LangID));
    Save(kOrg, QStringLiteral("timestart"), SecsToHMS(WorkDayStart));
    Save(kOrg, QStringLiteral("timeend"), SecsToHMS(WorkDayEnd));
    Save(kTarv, QStringLiteral("autostart"), QString::number(AutoStart));
    Save(kTarv, QStringLiteral("autocheck"), QString::number(AutoCheck));
    Save(kTarv, QStringLiteral("autosynch"), QString::number(AutoSynch));
    Save(kTarv, QStringLiteral("showballoons"), QString::number(ShowBalloons));
    Save(kTarv, QStringLiteral("timeout"), QString::number(TimeOut));
    Save(kTarv, QStringLiteral("vkey"), QString::number(HotKeyCode));
    Save(kTarv, QStringLiteral("vmask"), QString::number(HotKeyMask));
}

void SetDefaultSettings()
{
    WorkDayStart = 32400;
    WorkDayEnd = 61200;
    AutoStart = 1;
    AutoSynch = 1;
    AutoCheck = 1;
    ShowBalloons = 1;
    HotKeyCode = 121;
    HotKeyMask = 2;
    TimeOut = 15;
}

void SetDefaultLang()
{
    switch (sysplat::UserDefaultLangID()) {
    case 1032: LangID = 1; break;
    case 1036: LangID = 2; break;
    case 1031: LangID = 3; break;
    default: LangID = 0; break;
    }
}

void SetStartupShortcut(bool on)
{
    if (on) {
        // The desktop starts the program folder's program; a folder the program was pointed at
        // from elsewhere holds none, and the entry then starts the program that runs now.
        const QString folder = AppPath();
        QString program = folder + QStringLiteral("/TarveloPC");
        if (!QFileInfo(program).isExecutable() && QCoreApplication::instance())
            program = QCoreApplication::applicationFilePath();
        shell::CreateAutostartEntry(kStartupEntry, program, folder);
        return;
    }
    // The option is off even when the entry cannot be removed.
    AutoStart = 0;
    shell::RemoveAutostartEntry(kStartupEntry);
}

} // namespace modMain
