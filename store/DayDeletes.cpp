// Deleting a day's (or all) entries and expenses of the current user with their comments,
// finding the nearest day that has entries, and whether a day has any.
#include "store/modDBchr.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/StoreUtil.h"

#include <QDate>

#include <optional>
#include <stdexcept>
#include <string>

using namespace modMain;

namespace modDBchr {

namespace {

using detail::CloseOnExit;
using detail::OpenDatabase;

// Which tables a delete or a navigation works on.
struct EntryTables {
    const char *entries;
    const char *comments;
    bool hasTimers;   // the table also holds the timers window's parked timers (no entries)
    // " AND ..." that keeps a statement on the table's entries.
    QString EntriesOnly() const { return hasTimers ? QStringLiteral(" AND ") + modDBchr::EntriesOnly : QString(); }
};
const EntryTables Daily{"tblDaily", "tblDailyComments", true};
const EntryTables Exp{"tblDailyExp", "tblDailyExpComments", false};

// Deletes the comments of the rows that filter selects, then the rows themselves.
int32_t DeleteWithComments(const EntryTables &t, const QString &filter, const QVariantList &params, QString *error)
{
    // What is deleted goes all together: a delete that fails half way leaves every row and
    // every comment as it was.
    return detail::Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE cID IN (SELECT cID FROM %2 WHERE ")
                           .arg(QLatin1String(t.comments), QLatin1String(t.entries))
                       + filter + t.EntriesOnly() + u')',
                   dao::dbFailOnError, params);
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(t.entries)) + filter + t.EntriesOnly(),
                   dao::dbFailOnError, params);
    }, "day_delete");
}

int32_t DeleteAllOf(const EntryTables &t, QString *error)
{
    return detail::Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        // The entries go first, then every comment of the user in one statement, except those
        // of the rows that stay (the parked timers).
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE cUsrID = ?").arg(QLatin1String(t.entries)) + t.EntriesOnly(),
                   dao::dbFailOnError, {CurrentUserID});
        if (t.hasTimers)
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE cUsrID = ? AND cID NOT IN (SELECT cID FROM %2 WHERE cUsrID = ?)")
                           .arg(QLatin1String(t.comments), QLatin1String(t.entries)),
                       dao::dbFailOnError, {CurrentUserID, CurrentUserID});
        else
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE cUsrID = ?").arg(QLatin1String(t.comments)),
                       dao::dbFailOnError, {CurrentUserID});
    }, "day_delete");
}

QString NextPrevDate(const EntryTables &t, const QDate &date, bool later)
{
    std::optional<QString> found;
    detail::Quietly("the nearest day with entries", [&] {
        const int32_t key = DateToLong(date);
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(
            QStringLiteral("SELECT cDate FROM %1 WHERE cUsrID = ? AND cDate %2 ?%3 ORDER BY cDate")
                .arg(QLatin1String(t.entries), later ? QStringLiteral(">") : QStringLiteral("<"), t.EntriesOnly()),
            dao::dbOpenDefault, {CurrentUserID, double(key)});
        if (rs->RecordCount() == 0)
            return;
        // The smallest later day, or the largest earlier one.
        if (later)
            rs->MoveFirst();
        else
            rs->MoveLast();
        const int32_t storedKey = static_cast<int32_t>(rs->Value(0).toDouble());
        const std::optional<QDate> storedDay = LongToDate(storedKey);
        if (!storedDay)
            throw std::invalid_argument("not a day key: " + std::to_string(storedKey));
        found = ShortDateText(*storedDay);
    });
    if (found)
        return *found;
    // Looking forward from a day in the past always reaches today.
    const QDate today = QDate::currentDate();
    if (later && date.isValid() && date < today)
        return ShortDateText(today);
    return QString();
}

} // namespace

int32_t DeleteDailyDay(int32_t dayKey, QString *error)
{
    return DeleteWithComments(Daily, QStringLiteral("cUsrID = ? AND cDate = ?"), {CurrentUserID, double(dayKey)}, error);
}

int32_t DeleteExpDay(int32_t dayKey, QString *error)
{
    return DeleteWithComments(Exp, QStringLiteral("cUsrID = ? AND cDate = ?"), {CurrentUserID, double(dayKey)}, error);
}

int32_t DeleteSyncedExpDay(int32_t dayKey, QString *error)
{
    if (dayKey == -1)
        return DeleteWithComments(Exp, QStringLiteral("cUsrID = ? AND cChk = 1"), {CurrentUserID}, error);
    return DeleteWithComments(Exp, QStringLiteral("cUsrID = ? AND cChk = 1 AND cDate = ?"),
                              {CurrentUserID, double(dayKey)}, error);
}

int32_t DeleteAllDaily(QString *error)
{
    return DeleteAllOf(Daily, error);
}

int32_t DeleteAllExp(QString *error)
{
    return DeleteAllOf(Exp, error);
}

QString GetNextPrevDailyDate(const QDate &date, bool later)
{
    return NextPrevDate(Daily, date, later);
}

QString GetNextPrevExpDate(const QDate &date, bool later)
{
    return NextPrevDate(Exp, date, later);
}

bool DayHasRecords(int32_t dayKey, const QString &table)
{
    bool has = false;
    detail::Quietly("whether a day has records", [&] {
        // The timers window's parked timers in tblDaily are no entries.
        const QString entriesOnly = table.compare(QLatin1String("tblDaily"), Qt::CaseInsensitive) == 0
            ? QStringLiteral(" AND ") + modDBchr::EntriesOnly
            : QString();
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(QStringLiteral("SELECT cDate FROM ") + table +
                                              QStringLiteral(" WHERE cUsrID = ? AND cDate = ?") + entriesOnly,
                                          dao::dbOpenDefault, {CurrentUserID, double(dayKey)});
        has = rs->RecordCount() != 0;
    });
    return has;
}

bool CountExpenseProjects()
{
    bool any = false;
    detail::Quietly("whether a project takes expenses", [&] {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(
            QStringLiteral("SELECT cExp FROM tblProjects WHERE cUsrID = ? AND cExp <> -1"),
            dao::dbOpenDefault, {CurrentUserID});
        any = rs->RecordCount() != 0;
    });
    return any;
}

} // namespace modDBchr
