// Creation and opening of the database file, and the progress shown while creating it.
//
// The creation never leaves a half-built "Tarv.crn": the database is built under a working
// name beside it and takes its name, in one rename, only once every table and index stands
// and the file is written through to the disk. Wherever the process is killed, "Tarv.crn" is
// missing (the next start creates it again) or complete. Opening checks the tables, so that a
// file without them is never taken for the program's database, and brings the amounts of an
// earlier build to their one stored form.
#include "store/modDBchr.h"

#include "base/Progress.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/fs/FileSystem.h"
#include "store/ExpenseRead.h"
#include "store/StoreLog.h"
#include "store/StoreUtil.h"

#include <QFileInfo>

#include <initializer_list>
#include <iterator>
#include <stdexcept>

namespace modDBchr {

namespace {

struct FieldSpec {
    const char *name;
    int type;
    int size;
};

struct IndexSpec {
    const char *field;
    bool primary;
};

struct TableSpec {
    const char *name;
    std::initializer_list<FieldSpec> fields;
    std::initializer_list<IndexSpec> indexes;
    int dots;    // dots after the intro in the step shown once the table stands (0: none)
    int value;   // progress value of that step
    int16_t detail;
};

constexpr int I = dao::dbInteger, D = dao::dbDouble, B = dao::dbByte, T = dao::dbText, M = dao::dbMemo;

// The ten tables in creation order. Other code reads records by field position (and some of
// it runs SELECT *), so the order of the fields is part of the file's contract.
const TableSpec kTables[] = {
    {"tblUsers",
     {{"cUsrID", I, 0}, {"cPCUserName", T, kLogonNameWidth}, {"cUserName", T, 60}, {"cPassw", T, 60},
      {"cFullName", T, 60}, {"cLangID", I, 0}, {"cTimeStart", D, 0}, {"cTimeEnd", D, 0},
      {"cAutoStart", B, 0}, {"cAutoSynch", B, 0}, {"cAutoCheck", B, 0}, {"cBalloons", B, 0},
      {"cKey", T, 20}, {"cMask", T, 20}, {"cTimeOut", I, 0}},
     {{"cUsrID", true}, {"cPCUserName", false}},
     2, 10, 1304},
    {"tblCategs",
     {{"cCatID", D, 0}, {"cUsrID", I, 0}, {"cName", T, 60}, {"cChk", I, 0}},
     {{"cCatID", false}, {"cUsrID", false}},
     3, 20, 1305},
    {"tblDaily",
     {{"cID", D, 0}, {"cUsrID", I, 0}, {"cName", T, 60}, {"cStarted", I, 0}, {"cStarttime", D, 0},
      {"cSec", D, 0}, {"cDate", D, 0}, {"cTaskID", D, 0}, {"cCatID", D, 0}, {"cChk", I, 0}},
     {{"cID", true}, {"cUsrID", false}},
     4, 30, 1306},
    {"tblDailyComments",
     {{"cID", D, 0}, {"cComments", M, 0}, {"cUsrID", I, 0}},
     {{"cID", true}, {"cUsrID", false}},
     5, 40, 1307},
    {"tblProjects",
     {{"cProjID", D, 0}, {"cUsrID", I, 0}, {"cName", T, 60}, {"cChk", I, 0}, {"cExp", I, 0}},
     {{"cProjID", false}, {"cUsrID", false}},
     6, 50, 1308},
    {"tblProjTasks",
     {{"cTaskID", D, 0}, {"cUsrID", I, 0}, {"cTaskName", T, 60}, {"cProjID", D, 0}, {"cChk", I, 0},
      {"cExp", I, 0}},
     {{"cTaskID", false}, {"cProjID", false}, {"cUsrID", false}},
     7, 60, 1309},
    {"tblTaskCategs",
     {{"cUsrID", I, 0}, {"cTaskID", D, 0}, {"cCatID", D, 0}, {"cChk", I, 0}},
     {{"cTaskID", false}, {"cCatID", false}, {"cUsrID", false}},
     8, 70, 1310},
    {"tblExpCategs",
     {{"cExpID", D, 0}, {"cUsrID", I, 0}, {"cExpName", T, 60}, {"cChk", I, 0}},
     {{"cExpID", false}, {"cUsrID", false}},
     8, 80, 1311},
    {"tblDailyExp",
     {{"cID", D, 0}, {"cUsrID", I, 0}, {"cExpID", D, 0}, {"cAmount", T, 30}, {"cDate", D, 0},
      {"cTime", D, 0}, {"cTaskID", D, 0}, {"cProjID", D, 0}, {"cPayee", T, 60}, {"cCode", T, 30},
      {"cChk", I, 0}},
     {{"cID", true}, {"cExpID", false}, {"cTaskID", false}, {"cProjID", false}, {"cUsrID", false}},
     9, 90, 1312},
    {"tblDailyExpComments",
     {{"cID", D, 0}, {"cComments", M, 0}, {"cUsrID", I, 0}},
     {{"cID", true}, {"cUsrID", false}},
     0, 100, 1313},
};

QString Dots(int n)
{
    return QString(n, QLatin1Char('.'));
}

// Removes a database file with whatever its engine kept beside it.
void RemoveDbFiles(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        fsys::DeleteFile(path + QLatin1String(suffix));
    fsys::DeleteFile(path);
}

// The name the database is built under until it is complete.
QString WorkingName(const QString &path)
{
    return path + QStringLiteral(".creating");
}

// The first of the ten tables that the open database lacks; "" when all stand.
QString MissingTable(const dao::Database &db)
{
    QStringList names = db.TableNames();
    for (QString &n : names)
        n = n.toLower();
    for (const TableSpec &spec : kTables)
        if (!names.contains(QString::fromLatin1(spec.name).toLower()))
            return QString::fromLatin1(spec.name);
    return QString();
}

// An earlier build gave the logon names 20 characters, fewer than many logon names have: that
// width stands in the file's tblUsers and is widened once, the table keeping its rows, indexes
// and rules. Nothing else of the file is touched.
void WidenLogonNames(dao::Database &db)
{
    const int width = detail::LogonNameWidth(db);
    if (width <= 0 || width >= kLogonNameWidth)
        return;
    db.AlterField(QStringLiteral("tblUsers"), dao::Field{QStringLiteral("cPCUserName"), dao::dbText, kLogonNameWidth});
    qCInfo(lcStore, "the logon names of tblUsers widened from %d to %d characters", width, kLogonNameWidth);
}

// The way out of a failed creation: the database closed, what this call built removed, and the
// screen put back as it was (unless the program is ending: its windows may be gone then).
int32_t Abandon(std::unique_ptr<dao::Database> &db, const QString &work, bool created, int number,
                const modMain::ProgressWatch &progress)
{
    for (std::unique_ptr<dao::Database> *open : {&db, &modMain::DB}) {
        if (*open) {
            // The creation has failed already; a database that will not close is let go all
            // the same, and only the log hears of it.
            detail::Quietly("closing an abandoned creation", [&] { (*open)->Close(); });
            open->reset();
        }
    }
    // What stands under the working name is never the database: the next start would only
    // remove it.
    if (created)
        RemoveDbFiles(work);
    if (progress && !modMain::ProgramEnding()) {
        progress->SetBusy(false);
        progress->SetBarVisible(false);
    }
    return number;
}

// The program started ending during a step's pause: not the engine's failure.
struct Abandoned : std::runtime_error {
    Abandoned() : std::runtime_error("The program ended during the creation.") {}
};

} // namespace

int32_t OpenDB(const QString &path, QString *error)
{
    return detail::Guarded(error, [&] {
        std::unique_ptr<dao::Database> db = dao::OpenDatabase(path, DBConnect());
        // A file that opens but lacks a table (a creation that was cut short by an older
        // version of the program, another program's database with our password) would fail
        // on every query later: it is no database of ours.
        const QString missing = MissingTable(*db);
        if (!missing.isEmpty()) {
            detail::Quietly("closing a file that is no database of ours", [&] { db->Close(); });
            throw dao::DaoError(dao::ErrCorrupt, QStringLiteral("The database has no table '%1'.").arg(missing));
        }
        // A file of an earlier build that cannot take the widening stays usable for the
        // profiles it holds; a logon name it cannot keep is refused at the sign-in.
        detail::Quietly("widening the logon names", [&] { WidenLogonNames(*db); });
        // Amounts stored by an earlier build in its locale's number form take the one stored
        // form before anything reads them. A failure here leaves those rows as they stood:
        // they are then not sent, and the person is told of them, so the opening goes on.
        detail::Quietly("expense amounts left in their earlier form", [&] {
            const int unread = detail::StoreAmountsInOneForm(*db);
            if (unread > 0)
                qCInfo(lcStore, "%d expense amounts could not be read in one way", unread);
        });
        modMain::DB = std::move(db);
    });
}

void ShowProgress(const QString &caption, int16_t value, const QString &detail, modMain::Progress *progress)
{
    if (!progress)
        return;
    progress->SetBarValue(value);
    progress->ShowStep(caption, detail.isEmpty() ? QString() : QStringLiteral("  ") + detail);
    // The display painted what changed; the pause keeps it on the screen, and lets a
    // termination signal or the end of the session through.
    modMain::PauseSecs(1);
}

void CreateIdx(dao::TableDef &table, const QString &field, bool primary)
{
    dao::Index idx = table.CreateIndex(field);
    idx.Required = true;
    idx.Primary = primary;
    idx.Fields.push_back(idx.CreateField(field));
    table.AppendIndex(idx);
}

int32_t CreateDB(const QString &path, QString *error, modMain::Progress *shownOn)
{
    const modMain::ProgressWatch progress(shownOn);
    const QString work = WorkingName(path);
    std::unique_ptr<dao::Database> db;
    bool created = false;
    // Each step's pause may run the shutdown: then nothing more is built or shown.
    auto step = [&](const QString &caption, int value, int16_t detail) {
        ShowProgress(caption, int16_t(value), modMain::GetLangString(detail), progress.get());
        if (modMain::ProgramEnding())
            throw Abandoned{};
    };

    if (progress)
        progress->SetBusy(true);
    const int32_t number = detail::Guarded(error, [&] {
        if (fsys::FileExists(path))
            throw dao::DaoError(dao::ErrDatabaseExists, QStringLiteral("Database already exists."));
        // A working file is what a creation that was cut short left: it never became the
        // database, so it is of no use.
        RemoveDbFiles(work);
        db = dao::CreateDatabase(work, DBLocale + QStringLiteral(";pwd=") + DBPassword, dao::dbEncrypt);
        created = true;

        const QString crlf = QStringLiteral("\r\n");
        const QString intro = modMain::GetLangString(1300) + crlf + crlf + modMain::GetLangString(1301) + crlf
                              + crlf + modMain::GetLangString(1302) + QStringLiteral(" ");
        if (progress)
            progress->SetBarVisible(true);
        step(intro + Dots(1), 0, 1303);

        const TableSpec *last = std::end(kTables) - 1;
        for (const TableSpec &spec : kTables) {
            std::unique_ptr<dao::TableDef> table = db->CreateTableDef(QString::fromLatin1(spec.name));
            for (const FieldSpec &f : spec.fields)
                table->AppendField(table->CreateField(QString::fromLatin1(f.name), f.type, f.size));
            db->AppendTableDef(*table);
            for (const IndexSpec &ix : spec.indexes)
                CreateIdx(*table, QString::fromLatin1(ix.field), ix.primary);
            if (&spec == last) {
                // Complete: written through, then the database's name in one rename, and
                // opened under it for the run.
                db->Close();
                db.reset();
                if (!fsys::SyncFile(work))
                    throw dao::DaoError(dao::ErrDiskError, QStringLiteral("Disk I/O error."));
                if (!fsys::MoveFile(work, path))
                    throw dao::DaoError(fsys::FileExists(path) ? dao::ErrDatabaseExists : dao::ErrDiskError,
                                        QStringLiteral("The new database could not take its name."));
                created = false;
                fsys::SyncFile(path);
                modMain::DB = dao::OpenDatabase(path, DBConnect());
            }
            step(intro + Dots(spec.dots), spec.value, spec.detail);
        }
    });
    if (number != 0)
        return Abandon(db, work, created, number, progress);
    if (progress) {
        progress->SetBusy(false);
        progress->SetBarVisible(false);
    }
    return 0;
}

} // namespace modDBchr
