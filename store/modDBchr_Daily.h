#pragma once
// The daily time log's statements (namespace modDBchr): one day's recorded entries, the days
// that have some, and writing, deleting and marking one entry with its comment.
//
// Only recorded entries (cStarted 0) are read or written here: the timers window keeps its
// running and parked timers in tblDaily as well (cStarted 1 and 2), and those rows belong to it.
// Every procedure works on the current user's rows and returns 0 or the engine's error number,
// with the engine's description in *error when given ("" after a success); nothing is shown to
// the person.
#include "base/RowTypes.h"
#include "base/modMain_Helpers.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace modDBchr {

// One tblDaily row with its comment, the project of its task and their names.
struct DailyEntry {
    rowtypes::RowId cID = 0;
    QString cName;
    double cStarttime = 0;   // seconds after midnight
    double cSec = 0;         // duration in seconds
    int32_t cDate = 0;       // day key yyyymmdd
    rowtypes::RowId cTaskID = 0;
    rowtypes::RowId cCatID = 0;
    rowtypes::SendState cChk = rowtypes::SendState::NotSent;
    QString comment;         // "" when the entry has none
    rowtypes::RowId projID = 0;   // the project of the task, 0 when the task is unknown
    QString taskName;        // the task's name, trimmed; "" when the task is unknown
    QString projName;        // the project's name, trimmed; "" when it is unknown
};

// What a save writes of an entry; the day, the timer mark and the send state are not part of it.
struct DailyValues {
    QString name;
    double start = 0;
    double sec = 0;
    rowtypes::RowId taskID = 0;
    rowtypes::RowId catID = 0;
    QString comment;
};

// The error number reported when an update finds no row it may change: the entry is gone, or
// the service has already accepted it (an accepted entry is never changed here).
inline constexpr int32_t ErrEntryLocked = 3197;

// The error number of an entry that is not there (no current record).
inline constexpr int32_t ErrNoEntry = 3021;

// The day's recorded entries in order of start (ties by id), each with its comment and project.
int32_t LoadDailyEntries(int32_t dayKey, std::vector<DailyEntry> &out, QString *error = nullptr);
// One recorded entry by id; ErrNoCurrentRecord (3021) when there is none.
int32_t GetDailyEntry(rowtypes::RowId cID, DailyEntry &out, QString *error = nullptr);

// The days that have recorded entries, once each, in day order (day keys); on a failure the
// days read before it.
int32_t RecordedDays(std::vector<int32_t> &out, QString *error = nullptr);

// Inserts a new entry of the day (cStarted 0, cChk 0) with the next free id and its comment
// when there is one. On success *newId is the id. The entry and its comment are written
// together or not at all: a failed save leaves nothing behind.
int32_t AddDailyEntry(int32_t dayKey, const DailyValues &values, rowtypes::RowId *newId, QString *error = nullptr);
// Changes name, start, duration, task, category and comment of an entry not yet accepted by
// the service, all of it or (on a failure) nothing; ErrEntryLocked when there is no such entry.
int32_t UpdateDailyEntry(rowtypes::RowId cID, const DailyValues &values, QString *error = nullptr);
// Deletes an entry and its comment, both or neither.
int32_t DeleteDailyEntry(rowtypes::RowId cID, QString *error = nullptr);
// Writes an entry's send state.
int32_t SetDailySendState(rowtypes::RowId cID, rowtypes::SendState state, QString *error = nullptr);

// The spans of the current user's recorded entries that reach into the day or the next day,
// in seconds after midnight of the day (modMain::TimeSpan), leaving out the entry ownId (-1 for
// none): the day's and the next day's entries, and every entry of an earlier day that runs
// past that day's midnight into them (a timer segment is stored on its start day with its
// whole length). In order of day and start.
int32_t EntrySpansAround(int32_t dayKey, rowtypes::RowId ownId, std::vector<modMain::TimeSpan> &out,
                         QString *error = nullptr);

// The overlap rule (modMain::OverlapRule) of a span of the day against the entries
// EntrySpansAround gives, in rule: an end past 24:00 meets the next day's entries, a start the
// earlier entries that reach into the day; -1 also when the day itself has no entry. Nothing is
// shown. Returns 0, or the engine's error number of a database that cannot answer (rule is then
// left as it was).
int32_t DayOverlapRule(int32_t dayKey, double start, double end, rowtypes::RowId ownId, int16_t &rule,
                       QString *error = nullptr);

} // namespace modDBchr
