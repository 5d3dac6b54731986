#pragma once
// The database file at the end of a run (namespace modDBchr): closing it, and compacting it
// without ever putting its data at risk.
#include <QString>
#include <cstdint>
#include <functional>

namespace modDBchr {

// Closes the open database (modMain::DB) and forgets it. Returns 0, or the engine's error
// number when it failed to close it (its text in *error when given); the database is
// forgotten all the same, and its file must not be touched then.
int32_t CloseDB(QString *error = nullptr);

// The steps of the compaction, in their order. A step hook sees each step before it runs and
// may refuse it (returns false): the compaction then fails as if that step had failed.
enum CompactionStep {
    csRemoveOldCopy = 1,   // a copy left by an earlier, interrupted run is removed
    csCompact = 2,         // the database is compacted into the copy "Tarv.mdb"
    csVerify = 3,          // the copy opens with the password and holds every row
    csFlush = 4,           // the copy is written through to the disk
    csReplace = 5,         // the copy takes the database's name in one rename
};
using CompactionStepHook = std::function<bool(int step)>;

// Compacts the closed database file dbPath ("Tarv.crn") through the copy "Tarv.mdb" beside it.
// The file at dbPath is replaced only by a complete, verified copy, in one rename, and then
// gets normal attributes; when any step fails the copy is removed and dbPath stays exactly as
// it was. Returns 0 when the database was compacted; otherwise (and nothing changed) the
// engine's error number, or 3043 for a step that failed outside the engine (dbPath does not
// exist or does not open with the database password, the copy differs, a step was refused),
// with its text in *error when given.
int32_t CompactDatabaseFile(const QString &dbPath, const CompactionStepHook &hook = {}, QString *error = nullptr);

// Before the database is opened at start: when dbPath is missing but an interrupted
// compaction left the data as "Tmp.mdb" (the database under its temporary name) or
// "Tarv.mdb" (its compacted copy) beside it, the first of these that opens with the database
// password becomes dbPath again. True when a file was brought back.
bool RecoverInterruptedCompaction(const QString &dbPath);

} // namespace modDBchr
