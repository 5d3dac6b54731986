#include "expenses/ExpenseDayModel.h"

#include "expenses/ExpenseRules.h"
#include "expenses/ExpensesLog.h"
#include "store/modDBchr.h"
#include "ui/KeptEdits.h"

#include <algorithm>

namespace {

// The engine's "type mismatch": there is no day to read or to write into.
constexpr int32_t kNoDay = 13;

// The expense a row holds, as the store writes it: the amount in the stored form (a text that
// is no amount stays as it stands: the field checks keep it from a save, and it is never sent).
modDBchr::ExpenseEntry EntryOf(const ExpenseDayModel::Row &r, int32_t day)
{
    modDBchr::ExpenseEntry e;
    e.cID = r.id.value_or(0);
    e.cExpID = r.catId.value_or(0);
    e.cAmount = r.reading.Ok() ? amounts::Stored(r.reading.cents) : r.amount.trimmed();
    e.cDate = day;
    e.cTime = r.time;
    e.cTaskID = r.taskId.value_or(0);
    e.cProjID = r.projId.value_or(0);
    e.cPayee = r.payee.trimmed();
    e.cCode = r.code.trimmed();
    e.comment = r.comment;
    return e;
}

// The amount text of a row and the cents it reads as: the one reading of what the person typed.
void TakeAmountText(ExpenseDayModel::Row &r, const QString &text)
{
    r.amount = text;
    r.reading = amounts::Read(text);
}

// What a row shows of a stored amount: the run's number form, or the text as it stands when the
// opening could not read it (then also kept as the unread text).
void ShowAmount(ExpenseDayModel::Row &r, const QString &stored)
{
    if (const std::optional<amounts::Cents> cents = amounts::ReadStored(stored)) {
        r.amount = amounts::Show(*cents);
        r.reading = {amounts::Problem::None, *cents};
        r.unreadAmount.clear();
        return;
    }
    // Such a text goes back to the store as the run's number form reads it, as typed text does.
    TakeAmountText(r, stored.trimmed());
    r.unreadAmount = stored;
}

} // namespace

ExpenseDayModel::ExpenseDayModel(Sender send) : m_send(std::move(send))
{
    if (!m_send)
        m_send = [](const modHttp::ServiceRequest &request) { return modHttp::SendRequest(request, 2); };
}

void ExpenseDayModel::MarkEdited(Row &row)
{
    row.mark = Mark::Unsaved;
}

// ---- the day ------------------------------------------------------------------------------------

int32_t ExpenseDayModel::Load(int32_t day, QString *error)
{
    m_day = day;
    m_rows.clear();
    std::vector<modDBchr::ExpenseDayRow> read;
    const int32_t err = modDBchr::LoadExpDay(day, read, error);
    m_rows.reserve(read.size());
    for (const modDBchr::ExpenseDayRow &e : read) {
        Row r;
        r.id = e.cID;
        r.catId = e.cExpID;
        r.catName = e.categoryName;
        r.payee = e.cPayee;
        ShowAmount(r, e.cAmount);
        r.day = e.cDate;
        r.time = e.cTime;
        r.taskId = e.cTaskID;
        r.taskName = e.taskName;
        r.projId = e.cProjID;
        r.projName = e.projectName;
        r.code = e.cCode;
        r.comment = e.comment;
        r.chk = e.cChk;
        m_rows.push_back(r);
    }
    return err;
}

int32_t ExpenseDayModel::Reload(QString *error)
{
    if (!HasDay())
        return kNoDay;
    return Load(m_day, error);
}

int32_t ExpenseDayModel::TakeSendStates(std::vector<Row> *dropped, QString *error)
{
    if (!HasDay())
        return kNoDay;
    std::vector<Row> unsaved = keptedits::Take(m_rows, -1, [](const Row &r) { return r.HasUnsavedEdits(); });
    // The rows read before a failure stand, and the kept edits go onto them.
    const int32_t err = Reload(error);
    std::vector<Row> gone = keptedits::PutBackOpen(
        m_rows, std::move(unsaved),
        [](Row &kept, const Row &stored) {
            kept.chk = stored.chk;
            kept.unreadAmount = stored.unreadAmount;
        },
        [](const Row &stored) { return stored.IsSent(); });
    if (dropped)
        *dropped = std::move(gone);
    return err;
}

void ExpenseDayModel::ShowNoDay()
{
    m_day = 0;
    m_rows.clear();
}

int ExpenseDayModel::UnsavedRows() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.HasUnsavedEdits(); }));
}

int ExpenseDayModel::SentRows() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.IsSent(); }));
}

amounts::Cents ExpenseDayModel::Total() const
{
    amounts::Cents sum = 0;
    for (int r = 0; r < Rows(); ++r)
        if (At(r).reading.Ok() && !AmountUnread(r, At(r).amount))
            sum += At(r).reading.cents;
    return sum;
}

bool ExpenseDayModel::AmountUnread(int row, const QString &amount) const
{
    return IsRow(row) && !At(row).unreadAmount.isEmpty() && amount.trimmed() == At(row).unreadAmount;
}

// ---- a new row -----------------------------------------------------------------------------------

namespace {

// A new row as nothing was typed into it yet.
ExpenseDayModel::Row FreshRow(const QString &payeePrompt, double time)
{
    ExpenseDayModel::Row r;
    r.payee = payeePrompt;
    r.prompt = payeePrompt;
    r.amount = amounts::Show(0);
    r.reading = {amounts::Problem::None, 0};
    r.time = time;
    r.mark = ExpenseDayModel::Mark::Fresh;
    return r;
}

} // namespace

int ExpenseDayModel::AddRow(const QString &payeePrompt, double time)
{
    m_rows.push_back(FreshRow(payeePrompt, time));
    return Rows() - 1;
}

void ExpenseDayModel::SetPayeePrompt(const QString &payeePrompt)
{
    for (Row &r : m_rows) {
        if (r.id || r.payee != r.prompt)
            continue;
        r.payee = payeePrompt;
        r.prompt = payeePrompt;
    }
}

int ExpenseDayModel::NewRow(const QString &payeePrompt, double time)
{
    for (int r = 0; r < Rows(); ++r) {
        if (!At(r).id && At(r).mark == Mark::Fresh) {
            // Its prompt in the language of now, its time now's, as a row added now has them.
            m_rows[size_t(r)] = FreshRow(payeePrompt, time);
            return r;
        }
    }
    return AddRow(payeePrompt, time);
}

// ---- editing a row -------------------------------------------------------------------------------

void ExpenseDayModel::SetText(int row, Field field, const QString &text)
{
    if (!IsRow(row))
        return;
    Row &r = m_rows[size_t(row)];
    switch (field) {
    case Field::Payee:
        r.payee = text;
        break;
    case Field::Amount:
        TakeAmountText(r, text);
        break;
    case Field::Code:
        r.code = text;
        break;
    case Field::Comment:
        r.comment = text;
        break;
    }
    MarkEdited(r);
}

void ExpenseDayModel::SetCategory(int row, RowId id, const QString &name)
{
    if (!IsRow(row))
        return;
    Row &r = m_rows[size_t(row)];
    r.catId = id;
    r.catName = name;
    MarkEdited(r);
}

bool ExpenseDayModel::SetTime(int row, double secs)
{
    if (!IsRow(row) || At(row).time == secs)
        return false;
    Row &r = m_rows[size_t(row)];
    r.time = secs;
    MarkEdited(r);
    return true;
}

void ExpenseDayModel::PickTask(int row, const Pick &pick)
{
    if (!IsRow(row))
        return;
    Row &r = m_rows[size_t(row)];
    r.taskId = pick.taskId;
    r.taskName = pick.taskName;
    r.projId = pick.projId;
    r.projName = pick.projName;
    MarkEdited(r);
}

// ---- saving --------------------------------------------------------------------------------------

int32_t ExpenseDayModel::Write(int row, QString *error)
{
    if (!IsRow(row))
        return modDBchr::ErrExpenseMissing;
    Row &r = m_rows[size_t(row)];
    if (!r.id) {
        if (!HasDay())
            return kNoDay;
        // Whatever led here, a half-filled new row never becomes a stored expense that would
        // later go to the service with no category, no task and the prompt as its payee.
        if (expenserules::IsNoPayee(r.payee, r.prompt) || !r.catId || !r.taskId || !r.projId) {
            if (error)
                *error = QStringLiteral("the new expense has no payee, category or task yet");
            return ErrIncomplete;
        }
        modDBchr::ExpenseEntry e = EntryOf(r, m_day);
        if (const int32_t err = modDBchr::InsertExpense(e, error))
            return err;
        r.id = e.cID;
        r.chk = e.cChk;
        r.day = m_day;
        ShowAmount(r, e.cAmount);
    } else {
        // A stored row keeps its own day.
        const modDBchr::ExpenseEntry e = EntryOf(r, r.day.value_or(m_day));
        if (const int32_t err = modDBchr::UpdateExpense(e, error))
            return err;
        ShowAmount(r, e.cAmount);
    }
    r.mark = Mark::Untouched;
    return 0;
}

ExpenseDayModel::SaveResult ExpenseDayModel::Save(int row, const std::function<void(int row)> &written)
{
    SaveResult result;
    result.error = Write(row, &result.description);
    if (result.error != 0)
        return result;
    if (written)
        written(row);

    // The day is read again; the other rows' edits not saved yet go back onto it.
    std::vector<Row> unsaved = keptedits::Take(m_rows, row, [](const Row &r) { return r.HasUnsavedEdits(); });
    result.unsaved = int(unsaved.size());
    QString why;
    // The rows read before a failure stand, and the kept edits go onto them.
    if (const int32_t err = Reload(&why))
        qCWarning(lcExpenses, "the day after a save: error %d: %s", err, qPrintable(why));
    // What the store holds of a kept row stays the store's: its send state and whether its
    // stored amount could be read.
    keptedits::PutBack(m_rows, std::move(unsaved), [](Row &kept, const Row &stored) {
        kept.chk = stored.chk;
        kept.unreadAmount = stored.unreadAmount;
    });
    return result;
}

// ---- deleting ------------------------------------------------------------------------------------

int32_t ExpenseDayModel::Delete(int row, QString *error)
{
    if (!IsRow(row))
        return 0;
    if (const auto id = At(row).id)
        if (const int32_t err = modDBchr::DeleteExpense(*id, error))
            return err;
    m_rows.erase(m_rows.begin() + row);
    return 0;
}

int32_t ExpenseDayModel::DeleteDay(QString *error)
{
    if (!HasDay())
        return kNoDay;
    const int32_t err = modDBchr::DeleteExpDay(m_day, error);
    if (err == 0)
        m_rows.clear();
    return err;
}

int32_t ExpenseDayModel::DeleteAllDays(QString *error)
{
    const int32_t err = modDBchr::DeleteAllExp(error);
    if (err == 0)
        ShowNoDay();
    return err;
}

int32_t ExpenseDayModel::DeleteSent(int32_t day, QString *error)
{
    return modDBchr::DeleteSyncedExpDay(day, error);
}

// ---- sending -------------------------------------------------------------------------------------

namespace {

// A stored expense the service has not accepted yet.
bool Unaccepted(const ExpenseDayModel::Row &r)
{
    return r.id && r.catId && !r.IsSent();
}

} // namespace

bool ExpenseDayModel::Sendable(int row) const
{
    return IsRow(row) && Unaccepted(At(row)) && !At(row).HasUnsavedEdits();
}

bool ExpenseDayModel::WaitsForSave(int row) const
{
    return IsRow(row) && !At(row).IsSent() && At(row).HasUnsavedEdits();
}

ExpenseDayModel::SendResult ExpenseDayModel::Send(int row)
{
    SendResult result;
    if (!IsRow(row) || !At(row).id)
        return result;
    // The expense goes as it is stored just before its request: another window may have sent it
    // since the day was read, and what the service has accepted never goes a second time. The
    // values are the ones the bulk upload sends too, the amount as stored; the project is the
    // task's as the catalogue has it now, not the one stored with the row. The rows are not used
    // while the request waits.
    const RowId id = *At(row).id;
    modDBchr::ExpenseUpload upload;
    const modDBchr::UploadOutcome sent = modDBchr::UploadRow(id, upload, m_send);
    const auto keepState = [&](SendState state) {
        for (Row &r : m_rows)
            if (r.id == std::optional<RowId>(id))
                r.chk = state;
    };
    using Outcome = modDBchr::UploadOutcome;
    switch (sent.kind) {
    case Outcome::NotStored:
    case Outcome::ReadFailed:
        qCWarning(lcExpenses, "the expense to send: error %d: %s", sent.error, qPrintable(sent.description));
        return result;
    case Outcome::AlreadyAccepted:
        keepState(SendState::Accepted);
        result.kind = SendResult::AlreadyAccepted;
        result.state = SendState::Accepted;
        return result;
    case Outcome::AmountUnread: {
        const modDBchr::UnsentExpense &e = upload.expense;
        result.kind = SendResult::AmountUnread;
        result.day = e.cDate;
        result.payee = e.cPayee;
        result.amount = e.cAmount;
        return result;
    }
    default:
        break;
    }
    result.state = sent.state;
    if (sent.StateLost()) {
        qCWarning(lcExpenses, "the send state of expense %s: error %d: %s", qPrintable(rowtypes::IdText(id)), sent.error,
                  qPrintable(sent.description));
        result.kind = SendResult::StateNotStored;
        return result;
    }
    keepState(sent.state);
    result.kind = SendResult::Answered;
    return result;
}
