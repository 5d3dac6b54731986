// Sending stored rows: what is still to send over a range of days, what the service is sent of
// a row, and the one row upload that sends it and keeps the state its reply gives.
#include "store/modDBchr.h"

#include "base/Amounts.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/DailyRead.h"
#include "store/ExpenseRead.h"
#include "store/StoreUtil.h"

using namespace modMain;

namespace modDBchr {

namespace {

using detail::ForEachRow;

using detail::Guarded;

// The range's condition on the day column col, and its parameters appended to params.
QString RangeCondition(const DayRange &range, const char *col, QVariantList &params)
{
    // With range.all no condition and no parameter are added, so every day of the user qualifies.
    if (range.all)
        return QString();
    params << double(range.from) << double(range.to);
    // Both bounds are inclusive, so from 20 to 22 keeps the days 20, 21 and 22. arg fills both %1
    // markers with col, and the two values follow the user id already in params, in the order of
    // the '?'.
    return QStringLiteral("AND %1 >= ? AND %1 <= ? ").arg(QLatin1String(col));
}

// An expense as the bulk upload sends it: its own fields, then the project of its task and the
// expense's own comment (by its id); the conditions follow.
const QString ExpenseUploadSelect = QStringLiteral(
    "SELECT e.*, "
    "(SELECT MIN(t.cProjID) FROM tblProjTasks t WHERE t.cUsrID = e.cUsrID AND t.cTaskID = e.cTaskID), "
    "c.cComments "
    "FROM tblDailyExp e LEFT JOIN tblDailyExpComments c ON c.cID = e.cID "
    "WHERE e.cUsrID = ? ");

// Positions 11 and 12 are the two columns ExpenseUploadSelect adds after e.*, so they hold only
// while e.* yields exactly eleven columns.
UnsentExpense ReadUploadExpense(dao::Recordset &rs)
{
    UnsentExpense e;
    detail::ReadExpenseFields(rs, e);
    // MIN picks the smallest project when the task is stored under several; with no task row the
    // value is Null and reads as 0.
    e.projID = rs.Value(11).toDouble();
    // An expense without a comment row gets Null from the LEFT JOIN, which is read as an empty
    // text.
    e.comment = rs.Value(12).toString().trimmed();
    return e;
}

} // namespace

int32_t LoadUnsentDaily(const DayRange &range, std::vector<DailyEntry> &out, QString *error)
{
    // out is emptied first; a read that fails part-way leaves the rows pushed before it, next to
    // the error code.
    out.clear();
    return Guarded(error, [&] {
        QVariantList params{CurrentUserID};
        // cChk <> 1 also leaves out rows whose cChk is Null, since a comparison with Null is never
        // true; ties on day and start time are ordered by id.
        const QString sql = detail::DailyEntrySelect + QStringLiteral("AND d.cChk <> 1 ")
                            + RangeCondition(range, "d.cDate", params)
                            + QStringLiteral("ORDER BY d.cDate, d.cStarttime, d.cID");
        ForEachRow(sql, params, [&](dao::Recordset &rs) { out.push_back(detail::ReadDailyEntry(rs)); });
    });
}

int32_t LoadUnsentExpenses(const DayRange &range, std::vector<UnsentExpense> &out, QString *error)
{
    out.clear();
    return Guarded(error, [&] {
        QVariantList params{CurrentUserID};
        const QString sql = ExpenseUploadSelect + QStringLiteral("AND e.cChk <> 1 ") + RangeCondition(range, "e.cDate", params)
                            + QStringLiteral("ORDER BY e.cDate, e.cID");
        ForEachRow(sql, params, [&](dao::Recordset &rs) { out.push_back(ReadUploadExpense(rs)); });
    });
}

modHttp::AddTimeValues UploadValuesOf(const DailyEntry &e)
{
    modHttp::AddTimeValues v;
    v.comment = e.comment;
    v.projID = e.projID;
    v.taskID = e.cTaskID;
    v.catID = e.cCatID;
    v.dayKey = e.cDate;
    v.startSecs = e.cStarttime;
    v.durationSecs = e.cSec;
    return v;
}

std::optional<modHttp::AddExpenseValues> UploadValuesOf(const UnsentExpense &e)
{
    // The amount goes as it is stored; a text the opening could not read is no amount to send.
    const std::optional<amounts::Cents> amount = amounts::ReadStored(e.cAmount);
    // A nullopt here becomes the AmountUnread verdict in PrepareUpload, so nothing is sent for the
    // row.
    if (!amount)
        return std::nullopt;
    modHttp::AddExpenseValues v;
    v.comment = e.comment;
    v.projID = e.projID;
    v.taskID = e.cTaskID;
    v.expCatID = e.cExpID;
    v.amount = *amount;
    v.dayKey = e.cDate;
    v.timeSecs = e.cTime;
    v.payee = e.cPayee;
    v.code = e.cCode;
    return v;
}

int32_t PrepareUpload(double cID, EntryUpload &out, QString *error)
{
    // out is reset first, so a request from an earlier call never survives a failed read.
    out = EntryUpload();
    // The error of GetDailyEntry goes back unchanged, which lets SendStoredRow tell ErrNoEntry
    // apart from other codes.
    if (const int32_t err = GetDailyEntry(cID, out.entry, error))
        return err;
    if (out.entry.cChk == rowtypes::SendState::Accepted)
        out.verdict = Upload::Accepted;
    else
        out.request = modHttp::AddTimeRequest(UploadValuesOf(out.entry));
    return 0;
}

int32_t PrepareUpload(double cID, ExpenseUpload &out, QString *error)
{
    out = ExpenseUpload();
    bool found = false;
    const int32_t err = Guarded(error, [&] {
        // The row is looked up for the current user only, so an expense id of another user reads
        // as missing.
        ForEachRow(ExpenseUploadSelect + QStringLiteral("AND e.cID = ?"), {CurrentUserID, cID}, [&](dao::Recordset &rs) {
            out.expense = ReadUploadExpense(rs);
            found = true;
        });
        // Thrown inside Guarded, so the caller gets ErrExpenseMissing with its text in *error.
        if (!found)
            throw dao::DaoError(ErrExpenseMissing, QStringLiteral("The expense is not stored."));
    });
    if (err != 0)
        return err;
    // The Accepted check comes before the amount is read, so an accepted row with an unreadable
    // amount still reports Accepted.
    if (out.expense.cChk == rowtypes::SendState::Accepted) {
        out.verdict = Upload::Accepted;
        return 0;
    }
    const std::optional<modHttp::AddExpenseValues> values = UploadValuesOf(out.expense);
    if (!values)
        out.verdict = Upload::AmountUnread;
    else
        out.request = modHttp::AddExpenseRequest(*values);
    return 0;
}

// Keeps the raw code, takes the state from SendStateOf, and maps each reply kind to an outcome;
// Failed becomes SendAgain.
UploadOutcome UploadReplyOf(int16_t replyCode)
{
    UploadOutcome o;
    o.code = replyCode;
    o.state = modHttp::SendStateOf(replyCode);
    switch (modHttp::ReplyKindOf(replyCode)) {
    case modHttp::ReplyKind::Accepted:
        o.kind = UploadOutcome::Accepted;
        break;
    case modHttp::ReplyKind::Refused:
        o.kind = UploadOutcome::Refused;
        break;
    case modHttp::ReplyKind::Rejected:
        o.kind = UploadOutcome::Rejected;
        break;
    case modHttp::ReplyKind::Failed:
        o.kind = UploadOutcome::SendAgain;
        break;
    case modHttp::ReplyKind::NoAnswer:
        o.kind = UploadOutcome::NoAnswer;
        break;
    }
    return o;
}

// AddReplyCode turns the reply text into its code, which is then classified as above.
UploadOutcome ReadUploadReply(const QString &reply)
{
    return UploadReplyOf(modHttp::AddReplyCode(reply));
}

namespace {

rowtypes::SendState StoredState(const EntryUpload &row) { return row.entry.cChk; }
rowtypes::SendState StoredState(const ExpenseUpload &row) { return row.expense.cChk; }

// The flow of both kinds of row: prepare, send, read the reply, write the state (write).
template <class Row, class Write>
UploadOutcome SendStoredRow(double cID, Row &row, const UploadSender &send, OnRefusal onRefusal, Write write)
{
    UploadOutcome o;
    // A read failure stops before sending: ErrNoEntry becomes NotStored and any other code
    // ReadFailed, with the code in error and the text in description.
    if (const int32_t err = PrepareUpload(cID, row, &o.description)) {
        o.kind = err == ErrNoEntry ? UploadOutcome::NotStored : UploadOutcome::ReadFailed;
        o.error = err;
        return o;
    }
    // Accepted and AmountUnread rows return without a send or a state write.
    switch (row.verdict) {
    case modDBchr::Upload::Accepted:
        o.kind = UploadOutcome::AlreadyAccepted;
        o.state = rowtypes::SendState::Accepted;
        return o;
    case modDBchr::Upload::AmountUnread:
        o.kind = UploadOutcome::AmountUnread;
        return o;
    case modDBchr::Upload::Send:
        break;
    }
    // The send happens only for the Send verdict, and o is replaced by the outcome of its reply.
    o = ReadUploadReply(send(row.request));
    if (o.kind == UploadOutcome::Refused && onRefusal == OnRefusal::KeepState) {
        // The row keeps the state it had.
        o.state = StoredState(row);
        return o;
    }
    // Every other reply, NoAnswer and SendAgain included, writes the state SendStateOf gave;
    // stateWritten is true only when the write answered 0.
    o.error = write(o.state, &o.description);
    o.stateWritten = o.error == 0;
    return o;
}

} // namespace

UploadOutcome UploadRow(double cID, EntryUpload &row, const UploadSender &send, OnRefusal onRefusal)
{
    // The state is written by the id read back into the row, through SetDailySendState here and
    // SetExpenseState for expenses.
    return SendStoredRow(cID, row, send, onRefusal,
                         [&](rowtypes::SendState state, QString *error) { return SetDailySendState(row.entry.cID, state, error); });
}

UploadOutcome UploadRow(double cID, ExpenseUpload &row, const UploadSender &send, OnRefusal onRefusal)
{
    return SendStoredRow(cID, row, send, onRefusal,
                         [&](rowtypes::SendState state, QString *error) { return SetExpenseState(row.expense.cID, state, error); });
}

} // namespace modDBchr
