#pragma once
// Sending stored rows (namespace modDBchr): the current user's time-log entries and expenses that
// the service has not accepted yet over a range of days, and the one row upload through which
// every sender sends a stored row and writes the send state its reply gives.
//
// Every procedure binds its values as parameters and returns 0 or the engine's error number,
// with the engine's description in *error when given ("" after a success); nothing is shown to
// the person.
#include "base/ServiceRequests.h"
#include "store/modDBchr_Daily.h"
#include "store/modDBchr_Exp.h"

#include <QString>
#include <cstdint>
#include <functional>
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
    rowtypes::RowId projID = 0;      // the project of the task (not the row's own cProjID); 0 when unknown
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
int32_t PrepareUpload(rowtypes::RowId cID, EntryUpload &out, QString *error = nullptr);
int32_t PrepareUpload(rowtypes::RowId cID, ExpenseUpload &out, QString *error = nullptr);

// ---- one row's upload -----------------------------------------------------------------------------
// Every send of a stored row (the daily log's, the expenses window's, the bulk upload's) is this
// one flow: the row read as stored just before its request (PrepareUpload), the request sent
// through the caller's transport, the reply read by the one reading of reply codes there is, and
// the send state it gives written to the store. The caller tells the person.

// The caller's transport: sends the request and answers with the reply's text ("" when none came).
using UploadSender = std::function<QString(const modHttp::ServiceRequest &request)>;

struct UploadOutcome {
    enum Kind {
        NotStored,        // the row is not stored (any more): nothing sent
        ReadFailed,       // the store could not read the row: nothing sent (error, description)
        AlreadyAccepted,  // refused before sending: the service has accepted the row already
        AmountUnread,     // refused before sending: an expense whose stored amount cannot be read
        Accepted,         // sent, and the service took it (reply code 0): state 1
        Rejected,         // sent, and the service refused the row itself (codes 5..99): state 3
        Refused,          // sent, and the reply concerns the account or the request as a whole
                          // (codes 1..4): to send again (2), or the state kept (KeepStateIfRefused)
        SendAgain,        // sent, answered with a negative code: state 2
        NoAnswer,         // the transport failed: no reply, a time-out, a page that is not the
                          // service's, an answer that cannot be read (codes 100 and above): state 2
    } kind = NotStored;
    int16_t code = 0;       // the reply code, once sent
    rowtypes::SendState state = rowtypes::SendState::NotSent;   // the send state the row holds by this
                                                              // upload (Accepted when already accepted)
    bool stateWritten = false;
    int32_t error = 0;      // the store's error reading the row or writing its state, else 0
    QString description;    // its text

    bool Sent() const { return kind >= Accepted; }
    // Sent, but the state the reply gives could not be written.
    bool StateLost() const { return Sent() && error != 0; }
};

// Whether a reply about the account or the request as a whole (codes 1..4) marks the row to send
// again or leaves its state as it was.
enum class OnRefusal { SendAgain, KeepState };

// The one reading of a reply code to an add request: what it makes of the row that was sent
// (kind) and the send state it gives (state; modHttp::SendStateOf), with the code.
UploadOutcome UploadReplyOf(int16_t replyCode);
// The same of a reply's text, read by modHttp::AddReplyCode.
UploadOutcome ReadUploadReply(const QString &reply);

// Sends the stored row cID; row holds it as it was read just before its request.
UploadOutcome UploadRow(rowtypes::RowId cID, EntryUpload &row, const UploadSender &send, OnRefusal onRefusal = OnRefusal::SendAgain);
UploadOutcome UploadRow(rowtypes::RowId cID, ExpenseUpload &row, const UploadSender &send, OnRefusal onRefusal = OnRefusal::SendAgain);

} // namespace modDBchr
