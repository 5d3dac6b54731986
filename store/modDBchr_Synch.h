#pragma once
// The bulk upload's statements (namespace modDBchr): the current user's time-log entries and
// expenses that the service has not accepted yet over a range of days. (The send states are
// written as the single uploads write them: SetDailySendState and SetExpenseState.)
//
// Every procedure binds its values as parameters and returns 0 or the engine's error number,
// with the engine's description in *error when given ("" after a success); nothing is shown to
// the person.
#include "base/ServiceRequests.h"
#include "store/modDBchr_Daily.h"
#include "store/modDBchr_Exp.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace modDBchr {

// The days a bulk upload takes: every day, or the day keys from..to, both included.
struct DayRange {
    bool all = true;
    int32_t from = 0;
    int32_t to = 0;
};

// One stored expense as the bulk upload sends it: the row as the editor reads it (its send
// state 0 not sent, 2 to resend or 3 rejected; its own comment), and the project it goes to.
struct UnsentExpense : ExpenseEntry {
    double projID = 0;      // the project of the task (not the row's own cProjID); 0 when unknown
};

// The current user's recorded time-log entries (cStarted 0: never the timers window's running
// or parked rows) of the range whose send state is not 1, by day, start and id, each with its
// comment and the project of its task.
int32_t LoadUnsentDaily(const DayRange &range, std::vector<DailyEntry> &out, QString *error = nullptr);
// The current user's expenses of the range whose send state is not 1, by day and id, each with
// its own comment and the project of its task.
int32_t LoadUnsentExpenses(const DayRange &range, std::vector<UnsentExpense> &out,
                           QString *error = nullptr);

// What the service is sent of a stored entry or expense. Both senders of an expense (the
// expenses window's and the bulk upload) take its values from here, the amount as stored
// (amounts::RequestAmount); nullopt for an expense whose amount is not in the stored form (an
// earlier build's text that the opening could not read): it is never sent.
modHttp::AddTimeValues UploadValuesOf(const DailyEntry &entry);
std::optional<modHttp::AddExpenseValues> UploadValuesOf(const UnsentExpense &expense);

// ---- one row just before its request ------------------------------------------------------------
// Every sender of a stored row (the daily log, the expenses window, the bulk upload) reads the
// row here just before its request, whatever it read of the row earlier: by then another window
// may have sent it. The request is built from the row as it is stored now, and a row the service
// has already accepted is refused: it never reaches the service a second time.
struct Upload {
    enum Verdict {
        Send,           // not accepted yet: request carries it
        Accepted,       // the service has accepted it already: not to be sent again
        AmountUnread,   // an expense whose stored amount cannot be read with certainty: never sent
    } verdict = Send;
    modHttp::ServiceRequest request;   // the request, with Send only
};
struct EntryUpload : Upload {
    DailyEntry entry;                  // the entry as stored
};
struct ExpenseUpload : Upload {
    UnsentExpense expense;             // the expense as stored, with the project of its task
};
// 0, or the engine's error number with its description in *error: ErrNoEntry (ErrExpenseMissing)
// when the row is not stored (any more), and nothing is to be sent.
int32_t PrepareUpload(double cID, EntryUpload &out, QString *error = nullptr);
int32_t PrepareUpload(double cID, ExpenseUpload &out, QString *error = nullptr);

} // namespace modDBchr
