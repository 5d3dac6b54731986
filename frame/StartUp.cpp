// The program's entry and its start-up: run-wide preparation, then opening (or creating) the
// database and deciding who the person is.
#include "base/modMain.h"

#include "base/Amounts.h"
#include "base/CCrypto.h"
#include "frame/FrameLog.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "base/Progress.h"
#include "frame/frmSplash.h"
#include "frame/StartUpRules.h"
#include "platform/fs/FileSystem.h"
#include "platform/registry/Registry.h"
#include "platform/system/System.h"
#include "platform/tray/TrayIcon.h"
#include "recorder/frmStart.h"
#include "store/modDBchr.h"
#include "ui/ShowMsg.h"
#include "frame/ShutDown.h"
#include "frame/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace modMain {

namespace {

const QString kApp = QStringLiteral("Tarv");
const QString kMainTitle = QStringLiteral("Tarvelo Desktop Companion");

QString DatabasePath()
{
    return AppPath() + QStringLiteral("/Tarv.crn");
}

// The message frame of the sign-in window sits at 60 twips to show it and at -12000 to keep
// it out of view.
void PlaceMsgFrame(frmLogin *login, int twipsLeft)
{
    login->frMsg->setVisible(twipsLeft >= 0);
    if (twipsLeft >= 0)
        login->frMsg->move(twipsLeft / 15, login->frMsg->y());
}

QString CrLf() { return QStringLiteral("\r\n"); }

// What the person is told once the start is done when the settings file could not be used:
// the text's id and the file it is about (or the failure).
struct SettingsTrouble {
    int16_t text = 0;
    QString detail;
};
SettingsTrouble g_settingsTrouble;

// Before the first read of the settings. A file that cannot be read stays as it is and is
// never written over; one that is not a settings file at all is kept beside itself under a
// name of its own, so the program starts on its defaults and what the file held stays for its
// owner. A file that cannot be written keeps the settings of this run in memory only.
void CheckSettingsFile()
{
    const QString file = registry::SettingsFilePath(kApp);
    switch (registry::Inspect(kApp)) {
    case registry::FileState::Broken: {
        const QString kept = registry::SetAside(kApp);
        if (!kept.isEmpty()) {
            qCWarning(lcFrame, "the settings file was no settings file: kept as %s", qPrintable(kept));
            g_settingsTrouble = {1951, kept};
            return;
        }
        qCWarning(lcFrame, "the settings file is no settings file and could not be kept aside: %s", qPrintable(file));
        g_settingsTrouble = {1950, file};
        return;
    }
    case registry::FileState::Unreadable:
        qCWarning(lcFrame, "cannot read the settings file %s", qPrintable(file));
        g_settingsTrouble = {1950, file};
        return;
    case registry::FileState::Usable:
        if (!registry::Writable(kApp)) {
            qCWarning(lcFrame, "cannot write the settings file %s", qPrintable(file));
            g_settingsTrouble = {767, file};
        }
        return;
    }
}

// A settings write of the start that failed: the start goes on with the profile in memory.
void NoteSettingsNotWritten(const std::exception &e)
{
    qCWarning(lcFrame, "the settings: %s", e.what());
    if (g_settingsTrouble.text == 0)
        g_settingsTrouble = {767, QString::fromLocal8Bit(e.what())};
}

// Said once, over the windows the start has left open.
void TellSettingsTrouble()
{
    const SettingsTrouble trouble = g_settingsTrouble;
    g_settingsTrouble = {};
    if (trouble.text == 0)
        return;
    QString text = GetLangString(trouble.text);
    if (text.contains(QStringLiteral("%1")))
        text.replace(QStringLiteral("%1"), trouble.detail);
    else
        text += CrLf() + trouble.detail;
    ShowMsg(text, 48, QString());
}

// ---- the program folder and its database ----------------------------------------------------

// The engine's numbers that start-up tells apart.
enum OpenError : int32_t {
    kFileNotFound = 3024,
    kDiskFull = 3026,
    kReadOnly = 3027,
    kBadPassword = 3031,
    kFileInUse = 3045,
    kCorrupt = 3049,
    kNoPermission = 3051,
    kNotADatabase = 3343,
};

// The lock beside the database that every copy of the program takes before it touches the
// folder's database, whoever started it and from whatever session: the copy that holds it is
// the only one that opens, creates, sets aside or compacts the database. It is held until the
// process ends.
std::unique_ptr<fsys::FileLock> g_folderLock;

QString FolderLockPath()
{
    return AppPath() + QStringLiteral("/Tarv.lock");
}

QString FolderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

// A message of the string table with its places filled: %1 a file or folder, %2 and %3 more.
QString Words(int16_t id, const QString &first, const QString &second = QString(), const QString &third = QString())
{
    QString text = GetLangString(id);
    text.replace(QStringLiteral("%1"), first);
    text.replace(QStringLiteral("%2"), second);
    text.replace(QStringLiteral("%3"), third);
    return text;
}

void Tell(const QString &text, int32_t icon)
{
    ShowMsg(text, icon, QString());
}

// What the system's error number on the folder lock means to the person, or "" when it is
// none of the plain cases.
QString FolderLockWords(int err, const QString &lockPath)
{
    switch (err) {
    case EACCES:
    case EPERM:
        // A lock file that stands but may not be opened belongs to someone else; otherwise the
        // folder itself may not be written.
        if (fsys::FileExists(lockPath))
            return Words(1942, QDir::toNativeSeparators(lockPath));
        return Words(1944, FolderOf(lockPath));
    case EROFS:
        return Words(1944, FolderOf(lockPath));
    case ENOSPC:
    case EDQUOT:
        return Words(1943, QDir::toNativeSeparators(lockPath));
    default:
        return QString();
    }
}

// What keeps a database that may be sound from being used, in the person's words; "" when
// the engine read the file and found it is no database of this program (another password, not
// a database, a table missing): only such a file is set aside.
QString LeftInPlaceWords(int32_t number, const QString &why, const QString &dbPath)
{
    const QString file = QDir::toNativeSeparators(dbPath);
    switch (number) {
    case kNotADatabase:
    case kBadPassword:
    case kCorrupt:
        return QString();
    case kFileInUse:
        return Words(1940, file);
    case kReadOnly:
        // The file itself, or the folder where the engine keeps its journal beside it.
        return fsys::CanWrite(dbPath) ? Words(1944, FolderOf(dbPath)) : Words(1941, file);
    case kNoPermission:
        return Words(1942, file);
    case kDiskFull:
        return Words(1943, file);
    default:
        return Words(1945, file, why + QStringLiteral(" (") + QString::number(number) + QStringLiteral(")"));
    }
}

// Takes the folder's lock, or tells the person why this copy may not use the folder. False
// when the start ends here; nothing was written then.
bool HoldFolder()
{
    const QString path = FolderLockPath();
    if (!g_folderLock || g_folderLock->Path() != path) {
        g_folderLock.reset();
        g_folderLock = std::make_unique<fsys::FileLock>(path);
    }
    // Readable by everyone, so that another person's copy can take it to learn that this
    // one runs.
    switch (g_folderLock->TryLock(0644)) {
    case fsys::FileLock::Outcome::Taken:
        return true;
    case fsys::FileLock::Outcome::HeldElsewhere:
        qCWarning(lcFrame, "another copy holds %s", qPrintable(path));
        Tell(Words(1940, QDir::toNativeSeparators(DatabasePath())), 16);
        return false;
    case fsys::FileLock::Outcome::Failed:
        break;
    }
    const int err = g_folderLock->Errno();
    qCWarning(lcFrame, "the lock %s: %s", qPrintable(path), std::strerror(err));
    QString text = FolderLockWords(err, path);
    if (text.isEmpty())
        text = Words(1945, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err)));
    Tell(text, 16);
    return false;
}

// A database file that the engine found is no database of this program is kept, under a name
// of its own beside it, so that what it holds can still be recovered; the new database then
// takes the name. Returns the name it now has, "" when it could not be moved.
QString MoveUnusableAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; fsys::FileExists(target); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") + QString::number(n);
    return fsys::MoveFile(path, target) ? target : QString();
}

// A database that did not open: set aside and told when it is no database of this program,
// else left where it is and the person told why. False when the start ends here.
bool SetAsideOrTell(const QString &dbPath, int32_t number, const QString &why)
{
    qCWarning(lcFrame, "the database did not open: error %d: %s", number, qPrintable(why));
    const QString plain = LeftInPlaceWords(number, why, dbPath);
    if (!plain.isEmpty()) {
        Tell(plain, 16);
        return false;
    }
    const QString file = QDir::toNativeSeparators(dbPath);
    const QString aside = MoveUnusableAside(dbPath);
    if (aside.isEmpty()) {
        Tell(Words(1947, file, why), 16);
        return false;
    }
    Tell(Words(1946, file, why, QDir::toNativeSeparators(aside)), 48);
    return true;
}

void FirstRun(const QString &dbPath, const QString &logon)
{
    // The update keys of a first run.
    const QString ver = VersionText();
    try {
        registry::SaveSetting(kApp, "updates", "versionCurrent", ver);
        registry::SaveSetting(kApp, "updates", "versionNew", ver);
        registry::SaveSetting(kApp, "updates", "DateCheckedforUpdates", QString::number(DateToLong(QDate::currentDate())));
    } catch (const registry::RegistryError &e) {
        NoteSettingsNotWritten(e);
    }

    // A first run speaks the language of the person's desktop session.
    SetDefaultLang();

    // The sign-in window as the progress screen.
    frmLogin *login = frmLogin::Get();
    login->btn[0]->setEnabled(false);
    login->btn[1]->setEnabled(false);
    PlaceMsgFrame(login, 60);
    login->frMsg->setTitle(GetLangString(1007));
    login->txtPCUserName->setText(logon);
    // Painted before the first step: the creation's pauses keep the person's input out, and
    // a window that was never painted stays black for all of it.
    login->ShowPainted();
    login->lblMsg1->setVisible(true);

    // The pauses let the end of the program through; the sign-in window is gone then.
    modDBchr::ShowProgress(GetLangString(1300) + CrLf() + CrLf() + GetLangString(1301) + CrLf() + CrLf()
                               + GetLangString(1302) + QStringLiteral(" "),
                           0, QString(), login);
    PauseSecs(1);
    if (ProgramEnding() || frmLogin::Peek() != login)
        return;
    login->repaint();
    PauseSecs(1);
    if (ProgramEnding() || frmLogin::Peek() != login)
        return;

    // The new database, its steps told in the sign-in window.
    QString errDescription;
    const int32_t rc = modDBchr::CreateDB(dbPath, &errDescription, login);
    if (ProgramEnding() || frmLogin::Peek() != login)
        return;
    login->btn[1]->setEnabled(true);
    if (rc != 0) {
        login->lblMsg1->setVisible(false);
        // A folder that may not be written or a full disk is said in plain words; anything
        // else with the engine's.
        QString text;
        if (rc == kReadOnly || rc == kNoPermission)
            text = Words(1944, FolderOf(dbPath));
        else if (rc == kDiskFull)
            text = Words(1943, QDir::toNativeSeparators(dbPath));
        else
            text = GetLangString(1008) + QStringLiteral(" ") + QString::number(rc) + QStringLiteral(" - ") + errDescription
                   + CrLf() + GetLangString(1009);
        modDBchr::ShowProgress(text, 0, QString(), login);
        return;
    }

    // The new file is marked hidden; online the person signs in, offline is told to connect first.
    fsys::SetAttributes(dbPath, fsys::Hidden);
    login->lblMsg1->setText(QString());
    if (IsConnected) {
        login->btn[0]->setVisible(true);
        PlaceMsgFrame(login, -12000);
        login->lblInfo->setProperty("tag", QStringLiteral("1011"));
        login->lblInfo->setText(GetLangString(1010) + QStringLiteral(", ") + logon + QStringLiteral(" ") + GetLangString(1011));
    } else {
        sysplat::Beep();
        modDBchr::ShowProgress(GetLangString(1010) + QStringLiteral(", ") + logon + QStringLiteral(" ") + GetLangString(1012), 0,
                               QString(), login);
        if (ProgramEnding() || frmLogin::Peek() != login)
            return;
        login->lblMsg1->setText(QStringLiteral(" ") + GetLangString(1314));
    }
}

void NewPerson(const QString &logon)
{
    SetDefaultLang();
    frmMain *main = frmMain::Get();
    main->CheckConnection();
    frmLogin *login = frmLogin::Get();
    login->show();
    login->repaint();
    login->btn[1]->setEnabled(true);
    login->btn[0]->setEnabled(false);
    login->txtPCUserName->setText(logon);
    if (IsConnected) {
        PlaceMsgFrame(login, -12000);
        login->btn[0]->setVisible(true);
        login->lblInfo->setProperty("tag", QStringLiteral("1013"));
        login->lblInfo->setText(GetLangString(1010) + QStringLiteral(", ") + logon + QStringLiteral(" ") + GetLangString(1013));
    } else {
        sysplat::Beep();
        PlaceMsgFrame(login, 60);
        login->frMsg->setTitle(GetLangString(1014));
        modDBchr::ShowProgress(GetLangString(1010) + QStringLiteral(", ") + logon + QStringLiteral(" ") + GetLangString(1012), 0,
                               QString(), login);
        if (ProgramEnding() || frmLogin::Peek() != login)
            return;
    }
    login->show();
}

void SetUserLabel(frmMain *main)
{
    main->lblUser->setText(QStringLiteral(" ") + GetLangString(627) + QStringLiteral(" ") + UserFullName);
}

void ShowTimersWindow()
{
    frmStart::Get()->ShowForm();
}

// The scheduled version check of a normal start.
void UpdateCheck()
{
    const QString running = VersionText();
    const QString current = registry::GetSetting(kApp, "updates", "versionCurrent", QString());
    const QString newer = registry::GetSetting(kApp, "updates", "versionNew", QString());
    const QString checked = registry::GetSetting(kApp, "updates", "DateCheckedforUpdates", QString());
    const VersionStep step =
        ScheduledVersionStep(newer, running, checked, QDate::currentDate(), IsConnected, AutoCheck == 1);
    if (step != VersionStep::AnnounceKnown && (current != running || newer != running)) {
        // The program is the version last heard of, or a later one: the keys say so from now
        // on, and no earlier announcement comes back.
        try {
            registry::SaveSetting(kApp, "updates", "versionCurrent", running);
            registry::SaveSetting(kApp, "updates", "versionNew", running);
        } catch (const registry::RegistryError &e) {
            NoteSettingsNotWritten(e);
        }
    }
    if (step == VersionStep::AnnounceKnown)
        ShowMsg(GetLangString(1015), 64, QString());
    else if (step == VersionStep::Check)
        frmStart::Get()->DisplayUpdatesResult(false);
}

// The person's expenses whose amount an earlier build stored in a form the opening could not
// read with certainty: they are not sent until corrected, and the person is told which they are
// once the program has started.
void TellUnreadAmounts()
{
    std::vector<modDBchr::ExpenseEntry> rows;
    QString why;
    if (const int32_t error = modDBchr::LoadUnreadableAmounts(rows, &why)) {
        qCWarning(lcFrame, "the expenses with unread amounts: error %d: %s", error, qPrintable(why));
        return;
    }
    if (rows.empty())
        return;
    // A long list is cut: the first rows tell the person where to look.
    constexpr size_t kShown = 15;
    QString text = GetLangString(rows.size() == 1 ? 345 : 346) + CrLf();
    for (size_t i = 0; i < rows.size() && i < kShown; ++i)
        text += CrLf() + amounts::UnreadRowText(rows[i].cDate, rows[i].cPayee, rows[i].cAmount);
    if (rows.size() > kShown)
        text += CrLf() + QStringLiteral("...");
    ShowMsg(text, 48, QString());
}

// A start that told the person why it cannot go on ends here: nothing of the run was stored,
// and nothing is (no shutdown, no compaction of a database this copy never held).
[[noreturn]] void EndRefusedStart()
{
    std::fflush(nullptr);
    ::_exit(2);
}

} // namespace

QString GetWinUserName()
{
    // The logon name as the system gives it, cut at a NUL if it holds one. It is never cut
    // to a length: a cut name would be another person's, and one that a profile cannot keep
    // is refused at the sign-in.
    QString name = sysplat::LogonName();
    const int nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    return name;
}

bool IsOnline(int16_t &flags)
{
    return sysplat::InternetConnected(flags);
}

void RestoreMainWindow()
{
    frmMain *main = frmMain::Peek();
    if (!main || !(main->windowState() & Qt::WindowMinimized))
        return;
    main->ShowFromTray(true);
}

bool HoldsProgramFolder()
{
    const QString path = FolderLockPath();
    if (!g_folderLock || g_folderLock->Path() != path)
        g_folderLock = std::make_unique<fsys::FileLock>(path);
    return g_folderLock->TryLock(0644) == fsys::FileLock::Outcome::Taken;
}

StartOutcome StartUp()
{
    const QString dbPath = DatabasePath();
    const QString logon = GetWinUserName();
    HelpIndexPath = AppPath() + QStringLiteral("/hlp_index.htm");

    frmMain *main = frmMain::Get();
    main->CheckConnection();

    // No copy touches the folder's database before it holds the folder: another copy may be
    // working on it, whatever session or person started that one.
    if (!HoldFolder())
        return StartOutcome::Refused;

    // A compaction cut short by a crash or power loss left the data under its working name.
    modDBchr::RecoverInterruptedCompaction(dbPath);
    QString why;
    const int32_t openError = modDBchr::OpenDB(dbPath, &why);
    if (openError != 0) {
        if (openError != kFileNotFound && !SetAsideOrTell(dbPath, openError, why))
            return StartOutcome::Refused;
        FirstRun(dbPath, logon);
        return StartOutcome::Running;
    }

    fsys::SetAttributes(dbPath, fsys::Normal);
    LoadSettings();

    if (PCUserName.isEmpty() || PCUserName != logon) {
        int16_t id = -1;
        QString error;
        if (const int32_t err = modDBchr::GetUserID(logon, id, &error))
            qCWarning(lcFrame, "the profile of %s could not be read (error %d: %s)", qUtf8Printable(logon), int(err),
                      qUtf8Printable(error));
        if (id == -1) {
            NewPerson(logon);
            return StartOutcome::Running;
        }
        int16_t loaded = -1;
        if (const int32_t err = modDBchr::LoadUserSettings(logon, loaded, &error))
            qCWarning(lcFrame, "the profile of %s was not loaded (error %d: %s)", qUtf8Printable(logon), int(err),
                      qUtf8Printable(error));
        // The profile from the database holds for the run even where the file cannot take it.
        try {
            SaveSettings();
        } catch (const registry::RegistryError &e) {
            NoteSettingsNotWritten(e);
        }
        CurrentUserID = id;
        main->show();
        SetUserLabel(main);
        frmLogin::Unload();
        ShowTimersWindow();
        TellUnreadAmounts();
        return StartOutcome::Running;
    }

    int16_t id = -1;
    QString error;
    if (const int32_t err = modDBchr::GetUserID(logon, id, &error))
        qCWarning(lcFrame, "the profile of %s could not be read (error %d: %s)", qUtf8Printable(logon), int(err),
                  qUtf8Printable(error));
    CurrentUserID = id;
    if (CurrentUserID == -1) {
        NewPerson(logon);
        return StartOutcome::Running;
    }
    // Started with the desktop, the program waits in the tray; without a tray to hold its icon
    // a minimised window could not be found on a desktop without a panel: it is shown.
    const bool intoTray = AutoStart == 1 && tray::IsHostAvailable();
    if (intoTray)
        main->setWindowState(main->windowState() | Qt::WindowMinimized);
    while (FormLoaded[fiSplash])
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (intoTray)
        main->showMinimized();
    else
        main->show();
    SetUserLabel(main);
    ShowTimersWindow();
    // The tray icon came with the timers window: the window minimised at the start goes there,
    // unless the tray did not take the icon after all.
    if (intoTray && !main->TrayHoldsIcon())
        main->ShowFromTray(false);
    else
        main->SettleInTray();
    TellUnreadAmounts();
    UpdateCheck();
    main->SynchTables();
    return StartOutcome::Running;
}

int Main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TarveloPC"));
    app.setQuitOnLastWindowClosed(false);

    // The splash first, so the person sees the program has started.
    frmSplash::Get()->show();

    // One instance per person: a later start brings the first one's window back.
    auto *instance = new sysplat::SingleInstance(QStringLiteral("TarveloPC"), &app);
    // The main window is not looked up by its title: while a timer runs in a minimised
    // window the caption shows the running time instead.
    instance->onRestoreRequest = [](const QString &) { RestoreMainWindow(); };
    const sysplat::SingleInstance::Claim claim = instance->ClaimFirst(kMainTitle);
    if (claim == sysplat::SingleInstance::Claim::Answered)
        return 0;
    // The end of the desktop session stores the timers like a normal exit.
    InstallSessionEndHandlers();

    // Every step on its own: one that fails is left out and the rest still runs.
    CheckSettingsFile();
    QString cryptoError;
    try {
        Crypto = std::make_unique<CCrypto>();
    } catch (const std::exception &e) {
        cryptoError = QString::fromUtf8(e.what());
    }
    try {
        LoadSettings();
    } catch (const std::exception &e) {
        qCWarning(lcFrame, "the settings: %s", e.what());
    }
    InitSeparators();
    InitDateSep();

    // The string table, whole. Without one every caption is blank: the person hears why.
    if (const LangTableLoad read = ReadLangTable(); read != LangTableLoad::Loaded)
        ShowMsg(LangTableMessage(read), 48, QString());

    // Without the encryption component no stored credential can be read: the person is told
    // (in the language of the settings) before the program goes on without them.
    if (!cryptoError.isEmpty()) {
        const QString text = GetLangString(1016);
        ShowMsg(text.isEmpty() ? cryptoError : text, 16, QString());
    }

    // A lock that a live copy holds without answering, or that cannot be kept, is told in the
    // language of the settings. The first ends this start (a copy runs); with the second the
    // program goes on, and the lock beside the database still keeps a second copy off it.
    if (claim == sysplat::SingleInstance::Claim::NoAnswer) {
        qCWarning(lcFrame, "the instance lock %s is held, and its holder does not answer", qPrintable(instance->LockPath()));
        ShowMsg(Words(1948, QDir::toNativeSeparators(instance->LockPath())), 16, QString());
        EndRefusedStart();
    } else if (claim == sysplat::SingleInstance::Claim::Unusable) {
        qCWarning(lcFrame, "no instance lock: %s: %s", qPrintable(instance->LockPath()), qPrintable(instance->Problem()));
        const QString where = instance->LockPath().isEmpty() ? QStringLiteral("-") : QDir::toNativeSeparators(instance->LockPath());
        ShowMsg(Words(1949, where, instance->Problem()), 48, QString());
    }

    // A failure inside start-up must not end the program before the person sees a window.
    try {
        if (StartUp() == StartOutcome::Refused)
            EndRefusedStart();
    } catch (const std::exception &e) {
        qCWarning(lcFrame, "start-up: %s", e.what());
    }
    TellSettingsTrouble();
    return app.exec();
}

} // namespace modMain
