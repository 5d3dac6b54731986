#pragma once
// One day of the daily expenses as the window edits it, without a widget: the day's rows (the
// stored expenses and the new ones being typed) with their ids, categories, payees, amounts,
// tasks, codes, comments, send states and changed marks, and the commands on them. The window's
// grid and editor boxes show these rows and hand every edit to them, so that what a box, a
// column and the database hold cannot drift apart. The database is reached through the store,
// the service through the request code.
//
// Amounts are held as whole cents beside the text the person sees and types in the run's number
// form (base/Amounts.h); the text is read once, where it enters the model. A write stores the
// cents in the one stored form and the row then shows what was stored.
#include "base/Amounts.h"
#include "base/RowTypes.h"
#include "base/ServiceRequests.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ExpenseDayModel {
public:
    // Whether a row was edited since it was read.
    enum class Mark {
        Untouched,  // as read, or as just saved
        Fresh,      // a new row nothing was typed into yet: nothing to lose
        Unsaved,    // edited and not saved
    };

    using RowId = rowtypes::RowId;
    using SendState = rowtypes::SendState;

    struct Row {
        std::optional<RowId> id;        // the stored expense; none for a new row
        std::optional<RowId> catId;     // the expense category; none until one is chosen
        QString catName;
        QString payee;                  // the payee prompt in a new row
        QString amount;                 // in the run's number form, as shown or typed
        // What the text reads as in the run's number form, read once as it enters the row: its
        // cents, or why it is no amount (empty, half typed, too large). A stored text the opening
        // could not read is read here too; unreadAmount below says it is no amount yet.
        amounts::Reading reading{amounts::Problem::None, 0};
        std::optional<int32_t> day;     // the day key of a stored row
        double time = 0;                // seconds after midnight
        std::optional<RowId> projId;
        QString projName;
        std::optional<RowId> taskId;
        QString taskName;
        QString code;                   // receipt code; "" for none
        QString comment;
        SendState chk = SendState::NotSent;
        Mark mark = Mark::Untouched;
        // The stored amount text that the opening could not read (an earlier build's, in a
        // number form that is not certain); "" when the stored amount is in the stored form.
        QString unreadAmount;
        // The payee prompt a new row was added with: while the payee is still that text (or
        // blank), the row is no expense yet.
        QString prompt;

        bool IsSent() const { return chk == SendState::Accepted; }
        // What the person typed or chose in the row is not saved: a stored expense edited since
        // it was read, or a new row once a payee, a category, a task, an amount, a time, a code
        // or a memo was given to it. A new row that is still the offered prompt holds nothing to
        // lose. The close question, the question before another day is shown, a day's send and
        // every reading of the day again go by this one rule.
        bool HasUnsavedEdits() const { return mark == Mark::Unsaved; }
    };

    // The request that carries an expense to the service, answered with the reply's text (""
    // when none came).
    using Sender = std::function<QString(const modHttp::ServiceRequest &request)>;

    // By default a send goes through the request code.
    explicit ExpenseDayModel(Sender send = {});

    // ---- the day --------------------------------------------------------------------------------
    int32_t Day() const { return m_day; }   // 0 when no day is shown
    bool HasDay() const { return m_day != 0; }
    // Reads the day's stored expenses in order of id; every other row goes. 0, or the store's
    // error number (*error its description; the rows read before the failure stay).
    int32_t Load(int32_t day, QString *error = nullptr);
    // The shown day read again, its rows' edits dropped; with no day shown, 13 (no day to read).
    int32_t Reload(QString *error = nullptr);
    // The shown day read again after another window sent expenses of it: every row shows its
    // stored send state; a row edited and not saved keeps its edits while the service has not
    // accepted its expense, and the edits of an expense it accepted meanwhile are dropped: those
    // rows, as the person left them, go to *dropped. 0, or the store's error number (*error its
    // description); with no day shown, 13 and nothing changes.
    int32_t TakeSendStates(std::vector<Row> *dropped, QString *error = nullptr);
    // No day shown: no rows.
    void ShowNoDay();

    int Rows() const { return int(m_rows.size()); }
    bool IsRow(int row) const { return row >= 0 && row < Rows(); }
    const Row &At(int row) const { return m_rows[size_t(row)]; }
    // The rows edited and not saved.
    int UnsavedRows() const;
    // The rows the service has accepted.
    int SentRows() const;
    // The sum of the rows' amounts that are amounts: an amount half typed, or a stored text the
    // opening could not read, counts for nothing (in another locale it would count for another
    // amount).
    amounts::Cents Total() const;
    // Whether amount, the text of the row's amount box, is still the stored text that the
    // opening could not read: no amount until the person corrects it.
    bool AmountUnread(int row, const QString &amount) const;

    // ---- a new row ------------------------------------------------------------------------------
    // The payee prompt in the language now in force: a new row whose payee is still the prompt
    // it was added with takes the new one.
    void SetPayeePrompt(const QString &payeePrompt);

    // Appends a new row: the payee prompt as its payee, a zero amount, not sent, at the time of
    // day time, marked fresh. Its place.
    int AddRow(const QString &payeePrompt, double time);
    // The day's new row as the New command gives it: the first new row nothing was typed into
    // yet, made new again (the payee prompt and the time of day given), or else one appended as
    // AddRow does. Its place.
    int NewRow(const QString &payeePrompt, double time);

    // ---- editing a row --------------------------------------------------------------------------
    // Each edit marks the row unsaved; a row that is no row is left alone.
    enum class Field { Payee, Amount, Code, Comment };
    void SetText(int row, Field field, const QString &text);
    void SetCategory(int row, RowId id, const QString &name);
    // A new time of day; the time the row has already is no edit (false).
    bool SetTime(int row, double secs);
    // The task chosen in the tree, under its project.
    struct Pick {
        std::optional<RowId> taskId;
        QString taskName;
        std::optional<RowId> projId;
        QString projName;
    };
    void PickTask(int row, const Pick &pick);

    // ---- saving ---------------------------------------------------------------------------------
    // The write's answer for a new row that is no expense yet: no payee of its own (blank, or
    // still the prompt it was added with), no category or no task. (The engine's number for a
    // required field left empty.)
    static constexpr int32_t ErrIncomplete = 3314;
    // Writes the row as it stands: a row without an id as a new expense of the shown day (only
    // once it has a payee, a category and a task: ErrIncomplete otherwise), else over its
    // stored expense (the store never writes over one the service has accepted). The
    // row then holds its id and the amount as stored, and is no longer marked. 0, or the store's
    // error number with *error its description (the row keeps its edits).
    int32_t Write(int row, QString *error = nullptr);

    struct SaveResult {
        int32_t error = 0;      // the write's error number; nothing else happened then
        QString description;
        int unsaved = 0;        // the other rows that held unsaved edits when the day was read again
    };
    // The save of one row: it is written, written(row) is told (a send of the saved row goes
    // there), then the day is read again. The other rows' edits not saved yet stay: a row of a
    // stored expense on that expense (with the send state stored), a row never saved at the end;
    // a row whose expense is gone has nothing to put its edit on.
    SaveResult Save(int row, const std::function<void(int row)> &written = {});

    // ---- deleting -------------------------------------------------------------------------------
    // Deletes the row's stored expense with its comment and removes the row (a new row touches
    // no table); 0, or the store's error number, the row staying.
    int32_t Delete(int row, QString *error = nullptr);
    // Deletes every expense of the shown day; on success the day has no rows. 13 without a day.
    int32_t DeleteDay(QString *error = nullptr);
    // Deletes every expense of every day; on success no day is shown.
    int32_t DeleteAllDays(QString *error = nullptr);
    // Deletes the expenses the service has accepted, of one day or (-1) of every day. The rows
    // stay as they are until the day is read again.
    int32_t DeleteSent(int32_t day, QString *error = nullptr);

    // ---- sending --------------------------------------------------------------------------------
    // A row that may go to the service: stored, with a category, not accepted yet and without
    // unsaved edits (it would go as it is stored, not as it is shown).
    bool Sendable(int row) const;
    // A row that would be sendable but for its unsaved edits, a new row given something included:
    // it goes once saved.
    bool WaitsForSave(int row) const;

    struct SendResult {
        enum Kind {
            NotStored,        // no row, a new row, or its expense could not be read: nothing sent
            AlreadyAccepted,  // accepted meanwhile (by the bulk upload): never sent twice
            AmountUnread,     // its stored amount could not be read: never sent
            Answered,         // sent; state is the send state the reply gave
            StateNotStored,   // sent, but the state could not be stored: the row keeps its own
        } kind = NotStored;
        SendState state = SendState::NotSent;
        // The expense whose amount could not be read, for telling the person which it is.
        int32_t day = 0;
        QString payee;
        QString amount;
    };
    // Sends the row's stored expense as it is stored (the project is its task's as the catalogue
    // has it now) and keeps the reply as its send state in the store and in the rows of that
    // expense.
    SendResult Send(int row);

private:
    // The edit mark.
    static void MarkEdited(Row &row);

    int32_t m_day = 0;
    std::vector<Row> m_rows;
    Sender m_send;
};
