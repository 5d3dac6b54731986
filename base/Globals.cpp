// The run-wide variables of the main module live here, and nowhere else.
#include "base/modMain.h"

#include "base/CCrypto.h"

#include <QCoreApplication>
#include <QDir>

namespace modMain {

int CurrentUserID = -1;
QString StoredUserName;
QString StoredPassword;
QString UserNameURL;
QString PasswordURL;
QString PCUserName;
QString UserFullName;
// Seconds since midnight: 9 * 3600 = 32400 is 09:00, and 17 * 3600 = 61200 is 17:00.
double WorkDayStart = 9 * 3600;
double WorkDayEnd = 17 * 3600;
int16_t AutoStart = 1;
int16_t AutoSynch = 1;
int16_t AutoCheck = 1;
int16_t ShowBalloons = 1;
int16_t TimeOut = 15;
int16_t HotKeyCode = 121;
int16_t HotKeyMask = 2;
int16_t LangID = 0;
int16_t PrevLangID = 0;

bool IsConnected = false;
bool ServerLoggedIn = false;
bool TimerRunning = false;
QString LangTableText;
QString HelpIndexPath;
// Defaults until InitDateSep and InitSeparators read the locale; InitSeparators makes GroupSep the
// comma unless DecimalSep is the comma.
QString DateSep = QStringLiteral("/");
QString DecimalSep = QStringLiteral(".");
QString GroupSep = QStringLiteral(",");

// Empty until PrepareCredentials first needs it and makes it.
std::unique_ptr<CCrypto> Crypto;

std::array<bool, 12> FormLoaded{};

QString VersionText()
{
    return QString::number(TARV_VERSION_MAJOR) + "." + QString::number(TARV_VERSION_MINOR) + "."
           + QString::number(TARV_VERSION_PATCH);
}

namespace {
QString g_programFolder;
} // namespace

void SetProgramFolder(const QString &folder)
{
    // An empty folder clears the choice so AppPath falls back; cleanPath drops a trailing slash
    // and doubled separators.
    g_programFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString AppPath()
{
    // A folder set by SetProgramFolder comes first; then the executable's folder, or the working
    // directory when no application object exists.
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace modMain
