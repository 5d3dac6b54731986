// The daily time log's statements: one day's recorded entries with their comments and
// projects, the days that have entries, and the writes of one entry.
#include "store/modDBchr.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/DailyRead.h"
#include "store/StoreLog.h"
#include "store/StoreUtil.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

using namespace modMain;

namespace modDBchr {

namespace {

using detail::CloseOnExit;
using detail::ForEachRow;
using detail::OpenDatabase;

using detail::Guarded;

// The comment of an entry as typed: written, replaced, or removed when empty.
void WriteComment(dao::Database &db, double cID, const QString &text)
{
    if (text.isEmpty()) {
        db.Execute(QStringLiteral("DELETE FROM tblDailyComments WHERE cID = ?"), dao::dbFailOnError, {cID});
        return;
    }
    // Replaced in place, so that a failed write never loses the comment that was there.
    db.Execute(QStringLiteral("UPDATE tblDailyComments SET cComments = ? WHERE cID = ?"), dao::dbFailOnError,
               {text, cID});
    if (db.RecordsAffected() == 0)
        db.Execute(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                   dao::dbFailOnError, {cID, CurrentUserID, text});
}

} // namespace

namespace detail {

// The columns of an entry as LoadDailyEntries and GetDailyEntry read them: the row, its
// comment (Null when it has none), the project of its task, the task's name and the project's
// name (by id, whichever user stored them, as GetTaskName and GetProjectName read them).
const QString DailyEntrySelect = QStringLiteral(
    "SELECT d.cID, d.cName, d.cStarttime, d.cSec, d.cDate, d.cTaskID, d.cCatID, d.cChk, c.cComments, "
    "(SELECT MIN(t.cProjID) FROM tblProjTasks t WHERE t.cUsrID = d.cUsrID AND t.cTaskID = d.cTaskID), "
    "(SELECT n.cTaskName FROM tblProjTasks n WHERE n.cTaskID = d.cTaskID LIMIT 1), "
    "(SELECT p.cName FROM tblProjects p WHERE p.cProjID = "
    "(SELECT MIN(t.cProjID) FROM tblProjTasks t WHERE t.cUsrID = d.cUsrID AND t.cTaskID = d.cTaskID) LIMIT 1) "
    "FROM tblDaily d LEFT JOIN tblDailyComments c ON c.cID = d.cID "
    "WHERE d.cUsrID = ? AND d.cStarted = 0 ");

DailyEntry ReadDailyEntry(dao::Recordset &rs)
{
    DailyEntry e;
    e.cID = rs.Value(0).toDouble();
    e.cName = rs.Value(1).toString().trimmed();
    e.cStarttime = rs.Value(2).toDouble();
    e.cSec = rs.Value(3).toDouble();
    e.cDate = static_cast<int32_t>(rs.Value(4).toDouble());
    e.cTaskID = rs.Value(5).toDouble();
    e.cCatID = rs.Value(6).toDouble();
    e.cChk = rowtypes::SendStateFromStored(static_cast<int16_t>(rs.Value(7).toInt()));
    e.comment = rs.Value(8).toString().trimmed();
    e.projID = rs.Value(9).toDouble();
    e.taskName = rs.Value(10).toString().trimmed();
    e.projName = rs.Value(11).toString().trimmed();
    return e;
}

} // namespace detail

int32_t LoadDailyEntries(int32_t dayKey, std::vector<DailyEntry> &out, QString *error)
{
    out.clear();
    return Guarded(error, [&] {
        ForEachRow(detail::DailyEntrySelect + QStringLiteral("AND d.cDate = ? ORDER BY d.cStarttime, d.cID"),
                   {CurrentUserID, double(dayKey)},
                   [&](dao::Recordset &rs) { out.push_back(detail::ReadDailyEntry(rs)); });
    });
}

int32_t GetDailyEntry(double cID, DailyEntry &out, QString *error)
{
    return Guarded(error, [&] {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(detail::DailyEntrySelect + QStringLiteral("AND d.cID = ?"), dao::dbOpenSnapshot,
                                          {CurrentUserID, cID});
        if (rs->RecordCount() == 0)
            throw dao::DaoError(dao::ErrNoCurrentRecord, QStringLiteral("No current record."));
        rs->MoveFirst();
        out = detail::ReadDailyEntry(*rs);
    });
}

int32_t RecordedDays(std::vector<int32_t> &out, QString *error)
{
    out.clear();
    return Guarded(error, [&] {
        detail::ForEachRow(
            QStringLiteral("SELECT DISTINCT cDate FROM tblDaily WHERE cUsrID = ? AND cStarted = 0 ORDER BY cDate"),
            {CurrentUserID}, [&](dao::Recordset &rs) { out.push_back(static_cast<int32_t>(rs.Value(0).toDouble())); });
    });
}

int32_t AddDailyEntry(int32_t dayKey, const DailyValues &values, double *newId, QString *error)
{
    return Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        double last = 0;
        {
            std::unique_ptr<dao::Recordset> rs;
            CloseOnExit guard{rs};
            rs = db.OpenRecordset(QStringLiteral("SELECT MAX(cID) FROM tblDaily"), dao::dbOpenSnapshot);
            if (rs->RecordCount() != 0) {
                rs->MoveFirst();
                last = rs->Value(0).toDouble();
            }
        }
        const double id = std::floor(last) + 1;
        // An entry without the comment the person typed is not what was saved: both or neither.
        detail::Savepoint step(db, "daily_entry");
        db.Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, "
                                  "cTaskID, cCatID, cChk) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, 0)"),
                   dao::dbFailOnError,
                   {detail::NameValue(values.name, 60), id, CurrentUserID, values.start, values.sec, double(dayKey),
                    values.taskID, values.catID});
        WriteComment(db, id, values.comment);
        step.Release();
        if (newId)
            *newId = id;
    });
}

int32_t UpdateDailyEntry(double cID, const DailyValues &values, QString *error)
{
    return Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        // The new times and the comment are stored together or not at all.
        detail::Savepoint step(db, "daily_entry");
        db.Execute(QStringLiteral("UPDATE tblDaily SET cName = ?, cStarttime = ?, cSec = ?, cTaskID = ?, cCatID = ? "
                                  "WHERE cID = ? AND cUsrID = ? AND cStarted = 0 AND cChk <> 1"),
                   dao::dbFailOnError,
                   {detail::NameValue(values.name, 60), values.start, values.sec, values.taskID, values.catID, cID,
                    CurrentUserID});
        if (db.RecordsAffected() == 0)
            throw dao::DaoError(ErrEntryLocked,
                                QStringLiteral("The entry no longer exists or has already been accepted by the service."));
        WriteComment(db, cID, values.comment);
        step.Release();
    });
}

int32_t DeleteDailyEntry(double cID, QString *error)
{
    return Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        detail::Savepoint step(db, "daily_entry");
        db.Execute(QStringLiteral("DELETE FROM tblDaily WHERE cID = ? AND cUsrID = ? AND cStarted = 0"),
                   dao::dbFailOnError, {cID, CurrentUserID});
        db.Execute(QStringLiteral("DELETE FROM tblDailyComments WHERE cID = ?"), dao::dbFailOnError, {cID});
        step.Release();
    });
}

int32_t EntrySpansAround(int32_t dayKey, double ownId, std::vector<modMain::TimeSpan> &out, QString *error)
{
    out.clear();
    return Guarded(error, [&] {
        constexpr double kDay = 86400;
        const std::optional<QDate> shown = LongToDate(dayKey);
        if (!shown)
            throw std::invalid_argument("not a day key: " + std::to_string(dayKey));
        const QDate day = *shown;
        // Earlier days matter only for entries that pass their own midnight.
        QString sql = QStringLiteral("SELECT cStarttime, cSec, cDate FROM tblDaily WHERE cUsrID = ? AND ") + EntriesOnly
                      + QStringLiteral(" AND cDate <= ? AND (cDate >= ? OR cStarttime + cSec > ?)");
        QVariantList params{CurrentUserID, double(DateToLong(day.addDays(1))), double(dayKey), kDay};
        if (ownId > -1) {
            sql += QStringLiteral(" AND cID <> ?");
            params << ownId;
        }
        sql += QStringLiteral(" ORDER BY cDate, cStarttime");
        ForEachRow(sql, params, [&](dao::Recordset &rs) {
            const int32_t stored = static_cast<int32_t>(rs.Value(2).toDouble());
            const std::optional<QDate> storedDay = LongToDate(stored);
            if (!storedDay) {
                // An entry without a real day lies on no day: it meets no span.
                qCWarning(lcStore, "an entry with the day key %d left out of the overlap check: not a day key",
                          int(stored));
                return;
            }
            const QDate on = *storedDay;
            const double start = double(day.daysTo(on)) * kDay + rs.Value(0).toDouble();
            const double end = start + rs.Value(1).toDouble();
            // An earlier entry that ends at or before this day's midnight does not reach it.
            if (stored < dayKey && end <= 0)
                return;
            out.push_back({start, end, stored});
        });
    });
}

int32_t DayOverlapRule(int32_t dayKey, double start, double end, double ownId, int16_t &rule, QString *error)
{
    std::vector<modMain::TimeSpan> spans;
    if (const int32_t failed = EntrySpansAround(dayKey, ownId, spans, error))
        return failed;
    // No entry in the day itself (only next day's ones, or none at all) tells as an empty day.
    const bool dayHasEntries = std::any_of(spans.begin(), spans.end(), [](const modMain::TimeSpan &s) { return s.start < 86400; });
    const int16_t found = modMain::OverlapRule(start, end, std::move(spans));
    rule = found == 0 && !dayHasEntries ? int16_t(-1) : found;
    return 0;
}

int32_t SetDailySendState(double cID, rowtypes::SendState state, QString *error)
{
    return Guarded(error, [&] {
        OpenDatabase().Execute(QStringLiteral("UPDATE tblDaily SET cChk = ? WHERE cID = ? AND cUsrID = ?"),
                               dao::dbFailOnError, {int(rowtypes::Stored(state)), cID, CurrentUserID});
    });
}

} // namespace modDBchr
