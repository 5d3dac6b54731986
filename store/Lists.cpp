// What the editors' drop-down lists offer (expense categories, payees, days with entries), the
// comment of a time-log entry or an expense, and the names of tasks and expense categories.
#include "store/modDBchr.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/StoreUtil.h"

#include <QSet>

using namespace modMain;

namespace modDBchr {

namespace {

using detail::FirstText;
using detail::ForEachRowQuietly;
using detail::OpenDatabase;

// The distinct days of the rows, in the order they come (the rows come ordered by day).
std::vector<int32_t> Days(const char *what, const QString &defaultQuery, const QString &query)
{
    std::vector<int32_t> days;
    const bool own = query.isEmpty();
    int32_t previous = 0;
    ForEachRowQuietly(
        what, own ? defaultQuery : query, own ? QVariantList{CurrentUserID} : QVariantList(),
        [&](dao::Recordset &rs) {
            const int32_t key = static_cast<int32_t>(rs.Value(0).toDouble());
            if (key != previous)
                days.push_back(key);
            previous = key;
        },
        dao::dbOpenDefault);
    return days;
}

int32_t InsertComment(const char *table, double cID, const QString &text, QString *error)
{
    if (text.isEmpty()) {
        if (error)
            error->clear();
        return 0;
    }
    return detail::Guarded(error, [&] {
        OpenDatabase().Execute(QStringLiteral("INSERT INTO %1 (cID, cUsrID, cComments) VALUES (?, ?, ?)")
                                   .arg(QLatin1String(table)),
                               0, {cID, CurrentUserID, text});
    });
}

int32_t UpdateComment(const char *table, double cID, const QString &text, QString *error)
{
    // The column takes no empty text: the old comment stays (the caller deletes it instead).
    if (text.isEmpty()) {
        if (error)
            error->clear();
        return 0;
    }
    return detail::Guarded(error, [&] {
        OpenDatabase().Execute(
            QStringLiteral("UPDATE %1 SET cComments = ? WHERE cID = ?").arg(QLatin1String(table)), 0,
            {text, cID});
    });
}

int32_t DeleteComment(const char *table, double cID, QString *error)
{
    return detail::Guarded(error, [&] {
        OpenDatabase().Execute(QStringLiteral("DELETE FROM %1 WHERE cID = ?").arg(QLatin1String(table)), 0, {cID});
    });
}

} // namespace

std::vector<NamedId> ExpCategRows()
{
    return detail::NamedIdRows(
        "the expense categories", QStringLiteral("Select cExpID, cExpName from tblExpCategs WHERE cUsrID = ? order by cExpName"), {CurrentUserID});
}

QStringList PayeeNames()
{
    QStringList names;
    // The rows come in the engine's order, which ignores case and leading blanks do not trim
    // away: "Bob", "bob" and "Bob " may interleave. Each payee is listed once.
    QSet<QString> listed;
    ForEachRowQuietly(
        "the payees", QStringLiteral("SELECT cPayee from tblDailyExp WHERE cUsrID = ? ORDER BY cPayee"), {CurrentUserID},
        [&](dao::Recordset &rs) {
            const QVariant v = rs.Value(0);
            if (v.isNull())
                return;
            const QString payee = v.toString().trimmed();
            if (payee.isEmpty() || listed.contains(payee))
                return;
            listed.insert(payee);
            names << payee;
        },
        dao::dbOpenDefault);
    return names;
}

std::vector<int32_t> DailyDays(const QString &query)
{
    // The timers window's parked timers are no entries: their days are not listed.
    return Days("the days with entries", QStringLiteral("SELECT cDate FROM tblDaily WHERE cUsrID = ? AND ") + EntriesOnly + QStringLiteral(" ORDER BY cDate"),
                query);
}

std::vector<int32_t> ExpDays(const QString &query)
{
    return Days("the days with expenses", QStringLiteral("SELECT cDate FROM tblDailyExp WHERE cUsrID = ? ORDER BY cDate"), query);
}

QString GetDailyComment(double cID)
{
    return FirstText("the comment of an entry", QStringLiteral("SELECT cComments FROM tblDailyComments WHERE cID = ?"), cID);
}

QString GetExpComment(double cID)
{
    return FirstText("the comment of an expense", QStringLiteral("SELECT cComments from tblDailyExpComments WHERE cID = ?"), cID);
}

QString GetTaskName(double cTaskID)
{
    return FirstText("the name of a task", QStringLiteral("SELECT cTaskName FROM tblProjTasks WHERE cTaskID = ?"), cTaskID);
}

QString GetExpCategName(double cExpID)
{
    return FirstText("the name of an expense category", QStringLiteral("SELECT cExpName FROM tblExpCategs WHERE cExpID = ?"), cExpID);
}

int32_t InsertDailyComment(double cID, const QString &text, QString *error)
{
    return InsertComment("tblDailyComments", cID, text, error);
}

int32_t InsertExpComment(double cID, const QString &text, QString *error)
{
    return InsertComment("tblDailyExpComments", cID, text, error);
}

int32_t UpdateDailyComment(double cID, const QString &text, QString *error)
{
    return UpdateComment("tblDailyComments", cID, text, error);
}

int32_t UpdateExpComment(double cID, const QString &text, QString *error)
{
    return UpdateComment("tblDailyExpComments", cID, text, error);
}

int32_t DeleteDailyComment(double cID, QString *error)
{
    return DeleteComment("tblDailyComments", cID, error);
}

int32_t DeleteExpComment(double cID, QString *error)
{
    return DeleteComment("tblDailyExpComments", cID, error);
}

} // namespace modDBchr
