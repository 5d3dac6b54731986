// The compaction of the database file at the end of a run, and the recovery of one that was
// interrupted.
//
// The compaction never leaves the data under another name: the database is compacted into a
// copy beside it, the copy is checked (it opens with the password, it is sound, and every
// table holds as many rows as in the database), written through to the disk and only then
// renamed over the database in one step. Whatever fails, or wherever the process is killed,
// "Tarv.crn" is either the old file or the complete new one.
#include "store/modDBchr_Compaction.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/fs/FileSystem.h"
#include "store/modDBchr.h"
#include "store/StoreLog.h"
#include "store/StoreUtil.h"

#include <QFileInfo>
#include <QMap>

#include <stdexcept>

namespace modDBchr {

namespace {

// ---- the database file ----------------------------------------------------------------------

QString Sibling(const QString &dbPath, const QString &name)
{
    return QFileInfo(dbPath).absolutePath() + QStringLiteral("/") + name;
}

// Removes a database file with whatever its engine kept beside it.
bool RemoveDatabaseFiles(const QString &path)
{
    bool ok = true;
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        ok = fsys::DeleteFile(path + QLatin1String(suffix)) && ok;
    return fsys::DeleteFile(path) && ok;
}

// What a sound database holds: the row count of every table and the user version. Empty
// when the file does not open with the password or fails its integrity check.
struct Contents {
    bool ok = false;
    QMap<QString, qlonglong> rows;
    int version = 0;
    bool operator==(const Contents &o) const { return ok && o.ok && rows == o.rows && version == o.version; }
};

Contents ReadContents(const QString &path)
{
    Contents c;
    const bool read = detail::Quietly("reading what a database file holds", [&] {
        std::unique_ptr<dao::Database> db = dao::OpenDatabase(path, modDBchr::DBConnect());
        {
            auto check = db->OpenRecordset(QStringLiteral("PRAGMA integrity_check"), dao::dbOpenSnapshot);
            if (check->RecordCount() != 1 || check->Value(0).toString() != QLatin1String("ok")) {
                qCWarning(lcStore, "%s fails its integrity check", qPrintable(QFileInfo(path).fileName()));
                return;
            }
            check->Close();
        }
        for (const QString &table : db->TableNames()) {
            auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table), dao::dbOpenSnapshot);
            c.rows.insert(table.toLower(), rs->Value(0).toLongLong());
            rs->Close();
        }
        c.version = db->UserVersion();
        db->Close();
        c.ok = true;
    });
    if (!read)
        c.ok = false;
    return c;
}

} // namespace

int32_t CloseDB(QString *error)
{
    const int32_t err = detail::Guarded(error, [] {
        if (modMain::DB && modMain::DB->IsOpen())
            modMain::DB->Close();
    });
    modMain::DB.reset();
    return err;
}

int32_t CompactDatabaseFile(const QString &dbPath, const CompactionStepHook &hook, QString *error)
{
    const QString copy = Sibling(dbPath, QStringLiteral("Tarv.mdb"));
    auto allowed = [&](int s) { return !hook || hook(s); };
    // Whatever failed, the copy goes and the database stays exactly as it was.
    auto refuse = [](const char *why) { throw std::runtime_error(why); };
    const int32_t err = detail::Guarded(error, [&] {
        if (!fsys::FileExists(dbPath))
            refuse("There is no database file to compact.");
        // A copy left by a run that was interrupted is of no use: the database is here.
        if (!allowed(csRemoveOldCopy) || !RemoveDatabaseFiles(copy))
            refuse("A copy left by an earlier compaction could not be removed.");
        const Contents before = ReadContents(dbPath);
        if (!before.ok)
            refuse("The database could not be read whole.");

        // With no locale and no options the copy keeps the database's encryption and password.
        if (!allowed(csCompact))
            refuse("The compaction was stopped.");
        dao::CompactDatabase(dbPath, copy, QString(), 0, modDBchr::DBConnect());

        // The copy takes the database's place only when it holds what the database held.
        if (!allowed(csVerify) || !(ReadContents(copy) == before))
            refuse("The compacted copy does not hold what the database holds.");

        // The copy is on the disk before the rename, so that a power loss leaves a whole file.
        if (!allowed(csFlush) || !fsys::SyncFile(copy))
            refuse("The compacted copy could not be written through.");

        // One rename: the database is the old file or the new one, never missing.
        if (!allowed(csReplace) || !fsys::ReplaceFile(copy, dbPath))
            refuse("The compacted copy could not take the database's name.");
    });
    if (err != 0) {
        // A missing database leaves nothing to clean up beside it either.
        if (fsys::FileExists(dbPath))
            RemoveDatabaseFiles(copy);
        return err;
    }
    fsys::SyncFile(dbPath);

    // The file is not hidden.
    fsys::SetAttributes(dbPath, fsys::Normal);
    return 0;
}

bool RecoverInterruptedCompaction(const QString &dbPath)
{
    if (fsys::FileExists(dbPath))
        return false;
    // The database under its temporary name is the whole data; the compacted copy comes
    // second (it may be one that was never finished).
    for (const QString &name : {QStringLiteral("Tmp.mdb"), QStringLiteral("Tarv.mdb")}) {
        const QString candidate = Sibling(dbPath, name);
        if (!fsys::FileExists(candidate))
            continue;
        const Contents c = ReadContents(candidate);
        if (!c.ok || !c.rows.contains(QStringLiteral("tblusers")))
            continue;
        if (fsys::MoveFile(candidate, dbPath)) {
            fsys::SyncFile(dbPath);
            return true;
        }
    }
    return false;
}

} // namespace modDBchr
