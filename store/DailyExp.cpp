// The daily expenses' rows: one day for the editor, the insert, update and delete of one expense
// with its comment, the reading and state writing of its upload, and their amounts in the one
// stored form (the opening's step for an earlier build's rows, the rows it could not read).
#include "store/modDBchr.h"

#include "base/Amounts.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/ExpenseRead.h"
#include "store/StoreUtil.h"

#include <cmath>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

using namespace modMain;

namespace modDBchr {

namespace detail {

// Reads by column position, not by name: 0 and 2 to 10 are read and column 1 is skipped, so a
// SELECT that reorders or leaves out columns shifts every field. The comment field is not touched,
// so each caller fills it on its own.
void ReadExpenseFields(dao::Recordset &rs, ExpenseEntry &e)
{
    e.cID = rs.Value(0).toDouble();
    e.cExpID = rs.Value(2).toDouble();
    e.cAmount = rs.Value(3).toString().trimmed();
    // The day key is read as a double and then truncated to int32_t, the form the editor and the
    // day queries use.
    e.cDate = static_cast<int32_t>(rs.Value(4).toDouble());
    e.cTime = rs.Value(5).toDouble();
    e.cTaskID = rs.Value(6).toDouble();
    e.cProjID = rs.Value(7).toDouble();
    e.cPayee = rs.Value(8).toString().trimmed();
    // A NULL code becomes a null QString rather than the variant's text, so an absent code stays
    // apart from one stored as text.
    const QVariant code = rs.Value(9);
    e.cCode = code.isNull() ? QString() : code.toString();
    e.cChk = rowtypes::SendStateFromStored(static_cast<int16_t>(rs.Value(10).toInt()));
}

// Reads first and writes afterwards: the snapshot is closed by its guard when the inner block
// ends, and only then do the UPDATEs run. Rows that ReadEarlierForm reports as neither Converted
// nor Unreadable are not written and not counted.
int StoreAmountsInOneForm(dao::Database &db)
{
    // Every row of every profile: the file may hold rows of a profile that is not this run's.
    std::vector<std::pair<double, QString>> toWrite;
    int unread = 0;
    {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = db.OpenRecordset(QStringLiteral("SELECT cID, cAmount FROM tblDailyExp WHERE cAmount IS NOT NULL"),
                              dao::dbOpenSnapshot);
        // An empty set is checked before MoveFirst, so a table with no amounts does nothing and
        // returns 0.
        if (rs->RecordCount() > 0) {
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                const QString text = rs->Value(1).toString();
                const amounts::EarlierForm form = amounts::ReadEarlierForm(text);
                if (form.kind == amounts::EarlierForm::Converted)
                    toWrite.emplace_back(rs->Value(0).toDouble(), form.stored);
                else if (form.kind == amounts::EarlierForm::Unreadable)
                    ++unread;
            }
        }
    }
    // When nothing converts, no savepoint is opened and the file is not written at all.
    if (!toWrite.empty()) {
        // All or none: a row is never half way between two forms.
        Savepoint step(db, "amounts_in_one_form");
        for (const auto &[id, stored] : toWrite)
            db.Execute(QStringLiteral("UPDATE tblDailyExp SET cAmount = ? WHERE cID = ?"), dao::dbFailOnError,
                       {stored, id});
        // Release is reached only after every UPDATE has returned. With dbFailOnError, a failing
        // row throws out of the function past Release.
        step.Release();
    }
    return unread;
}

} // namespace detail

namespace {

using detail::CloseOnExit;
using detail::OpenDatabase;

using detail::Guarded;

// A row and its comment are written together or not at all.
void InOneTransaction(dao::Database &db, const std::function<void()> &work)
{
    // The work and Release run inside one savepoint named "expense_row". A throw from work skips
    // Release and passes on to the caller's Guarded.
    detail::Savepoint step(db, "expense_row");
    work();
    step.Release();
}

// The comment of an expense made text: a row when there is text, none when there is not.
void WriteComment(dao::Database &db, double cID, const QString &text)
{
    // Deleting before inserting replaces the comment instead of adding a second row. Empty text
    // therefore removes the comment. This delete filters on cID only, not on the user.
    db.Execute(QStringLiteral("DELETE FROM tblDailyExpComments WHERE cID = ?"), dao::dbFailOnError, {cID});
    if (!text.isEmpty())
        db.Execute(QStringLiteral("INSERT INTO tblDailyExpComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                   dao::dbFailOnError, {cID, CurrentUserID, text});
}

// The stored send state of the current user's expense; -1 when there is no such row.
int StoredState(dao::Database &db, double cID)
{
    std::unique_ptr<dao::Recordset> rs;
    CloseOnExit guard{rs};
    rs = db.OpenRecordset(QStringLiteral("SELECT cChk FROM tblDailyExp WHERE cID = ? AND cUsrID = ?"),
                          dao::dbOpenSnapshot, {cID, CurrentUserID});
    // The -1 return lets UpdateExpense tell a missing row apart from any stored state.
    if (rs->RecordCount() == 0)
        return -1;
    rs->MoveFirst();
    return rs->Value(0).toInt();
}

} // namespace

// Appends to rows without clearing them first. Each row costs four more statements (category,
// task, project, comment). ORDER BY cID gives the order in which the rows were inserted, because
// InsertExpense gives each new row the highest id plus one.
int32_t LoadExpDay(int32_t dayKey, std::vector<ExpenseDayRow> &rows, QString *error)
{
    return Guarded(error, [&] {
        detail::ForEachRow(QStringLiteral("SELECT * FROM tblDailyExp WHERE cUsrID = ? AND cDate = ? ORDER BY cID"),
                           {CurrentUserID, double(dayKey)}, [&](dao::Recordset &rs) {
                               ExpenseDayRow row;
                               detail::ReadExpenseFields(rs, row);
                               row.categoryName = GetExpCategName(row.cExpID);
                               row.taskName = GetTaskName(row.cTaskID);
                               row.projectName = GetProjectName(row.cProjID);
                               row.comment = GetExpComment(row.cID);
                               rows.push_back(std::move(row));
                           });
    });
}

int32_t InsertExpense(ExpenseEntry &entry, QString *error)
{
    double newId = 0;
    const int32_t err = Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        // The last id is rounded before adding one, so a stored 41.9999 gives 42 + 1 = 43 rather
        // than 42.9999. The id is taken before the savepoint opens.
        newId = std::round(GetLastID(QStringLiteral("tblDailyExp"), QStringLiteral("cID"))) + 1.0;
        InOneTransaction(db, [&] {
            db.Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, "
                                      "cTaskID, cProjID, cPayee, cCode, cChk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       dao::dbFailOnError,
                       {newId, CurrentUserID, entry.cExpID, detail::NullIfEmpty(entry.cAmount.trimmed()),
                        double(entry.cDate), entry.cTime, entry.cTaskID, entry.cProjID,
                        detail::NullIfEmpty(entry.cPayee.trimmed()), detail::NullIfEmpty(entry.cCode.trimmed())});
            // A new id has no comment row yet, so an empty comment needs no call at all.
            if (!entry.comment.isEmpty())
                WriteComment(db, newId, entry.comment);
        });
    });
    // The entry gets its id and the NotSent state only on success. After a failure it is left as
    // the caller passed it.
    if (err == 0) {
        entry.cID = newId;
        entry.cChk = rowtypes::SendState::NotSent;
    }
    return err;
}

// The date is not among the updated columns, so an update never moves an expense to another day.
int32_t UpdateExpense(const ExpenseEntry &entry, QString *error)
{
    return Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        InOneTransaction(db, [&] {
            // The state is read inside the same savepoint as the write. A stored 1 is refused with
            // ErrExpenseSent, and cChk <> 1 in the UPDATE's WHERE holds to the same rule.
            const int state = StoredState(db, entry.cID);
            if (state < 0)
                throw dao::DaoError(ErrExpenseMissing, QStringLiteral("The expense is not stored."));
            if (state == 1)
                throw dao::DaoError(ErrExpenseSent,
                                    QStringLiteral("The expense has been accepted by the service and cannot be changed."));
            db.Execute(QStringLiteral("UPDATE tblDailyExp SET cExpID = ?, cAmount = ?, cTime = ?, cTaskID = ?, "
                                      "cProjID = ?, cPayee = ?, cCode = ? WHERE cID = ? AND cUsrID = ? AND cChk <> 1"),
                       dao::dbFailOnError,
                       {entry.cExpID, detail::NullIfEmpty(entry.cAmount.trimmed()), entry.cTime, entry.cTaskID,
                        entry.cProjID, detail::NullIfEmpty(entry.cPayee.trimmed()),
                        detail::NullIfEmpty(entry.cCode.trimmed()), entry.cID, CurrentUserID});
            // Always rewrites the comment, so an empty comment deletes the stored one.
            WriteComment(db, entry.cID, entry.comment);
        });
    });
}

// A missing row is not an error here: both deletes simply match nothing and the call returns
// success, unlike ReadExpense and SetExpenseState.
int32_t DeleteExpense(double cID, QString *error)
{
    return Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        InOneTransaction(db, [&] {
            db.Execute(QStringLiteral("DELETE FROM tblDailyExp WHERE cID = ? AND cUsrID = ?"), dao::dbFailOnError,
                       {cID, CurrentUserID});
            db.Execute(QStringLiteral("DELETE FROM tblDailyExpComments WHERE cID = ? AND cUsrID = ?"),
                       dao::dbFailOnError, {cID, CurrentUserID});
        });
    });
}

int32_t ReadExpense(double cID, ExpenseEntry &entry, QString *error)
{
    return Guarded(error, [&] {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(QStringLiteral("SELECT * FROM tblDailyExp WHERE cID = ? AND cUsrID = ?"),
                                          dao::dbOpenSnapshot, {cID, CurrentUserID});
        // An id that is absent, or that belongs to another user, gives ErrExpenseMissing and
        // leaves the entry unread.
        if (rs->RecordCount() == 0)
            throw dao::DaoError(ErrExpenseMissing, QStringLiteral("The expense is not stored."));
        rs->MoveFirst();
        detail::ReadExpenseFields(*rs, entry);
        entry.comment = GetExpComment(cID);
    });
}

int32_t SetExpenseState(double cID, rowtypes::SendState state, QString *error)
{
    return Guarded(error, [&] {
        dao::Database &db = OpenDatabase();
        db.Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = ? WHERE cID = ? AND cUsrID = ?"), dao::dbFailOnError,
                   {int(rowtypes::Stored(state)), cID, CurrentUserID});
        // Zero affected rows means that no row of this user has that id, and the call reports it
        // as missing.
        if (db.RecordsAffected() == 0)
            throw dao::DaoError(ErrExpenseMissing, QStringLiteral("The expense is not stored."));
    });
}

int32_t LoadUnreadableAmounts(std::vector<ExpenseEntry> &rows, QString *error)
{
    // The list is cleared before the guarded read, so a failure returns an empty list rather than
    // stale rows.
    rows.clear();
    return Guarded(error, [&] {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(
            QStringLiteral("SELECT * FROM tblDailyExp WHERE cUsrID = ? AND cChk <> 1 ORDER BY cDate, cID"),
            dao::dbOpenSnapshot, {CurrentUserID});
        if (rs->RecordCount() == 0)
            return;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            ExpenseEntry e;
            detail::ReadExpenseFields(*rs, e);
            // Keeps each row whose amount RequestAmount refuses, which is how the rows that
            // StoreAmountsInOneForm left unconverted are listed for the user.
            if (!amounts::RequestAmount(e.cAmount))
                rows.push_back(std::move(e));
        }
    });
}

} // namespace modDBchr
