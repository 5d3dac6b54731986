#pragma once
// One day of the daily log as the window edits it, without a widget: the day's rows (its stored
// entries, the entries being made and the free stretches between them) with their ids, times,
// tasks, send states, comments and edited marks, and the commands on them. The window's grid and
// editor boxes show these rows and hand every edit to them, so that what a box, a column and the
// database hold cannot drift apart. The database is reached through the store, the service
// through the request code.
#include "base/RowTypes.h"
#include "base/ServiceRequests.h"
#include "ui/RowLook.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace modDBchr { struct DailyValues; }

class DayModel {
public:
    // Whether a row was edited since it was read.
    enum class Mark {
        Untouched,  // as read (or as the free time made it)
        Unsaved,    // edited, with a task: Save writes it
        NoTask,     // edited, but without a task it cannot be saved
    };

    using RowId = rowtypes::RowId;
    using SendState = rowtypes::SendState;

    struct Row {
        std::optional<RowId> id;        // the stored entry; none for a free-time or a new row
        QString name;
        std::optional<double> start;    // seconds after midnight
        std::optional<double> sec;      // length in seconds
        std::optional<int32_t> day;     // the day key it belongs to
        std::optional<RowId> taskId;    // none: free time, or a new row without a task yet
        std::optional<RowId> catId;
        std::optional<SendState> chk;   // none for a row that holds no entry
        QString comment;
        std::optional<RowId> projId;
        QString projName;               // read with the day, or picked with the task
        QString taskName;
        QString startText;              // the start as shown: hh:mm:ss as read, hh:mm once picked
        QString endText;
        Mark mark = Mark::Untouched;

        bool IsSent() const;
        // What the person typed or chose in the row is not saved: an entry edited since it was
        // read, or a new row (a free stretch or the new-entry command's) once an activity, a
        // time or a comment was given to it. A new row nothing was given to yet holds nothing
        // to lose. The close question, the question before another day is shown, a day's send
        // and every reading of the day again go by this one rule.
        bool HasUnsavedEdits() const;
    };

    // The request that carries an entry to the service, answered with the reply's text ("" when
    // none came).
    using Sender = std::function<QString(const modHttp::ServiceRequest &request)>;
    // A status-line text on the way of a send: the string id and what follows it.
    using Tell = std::function<void(int16_t id, const QString &suffix)>;
    // For each row before a change, its place after it (-1 when it went).
    using RowMap = std::vector<int>;

    // By default a send goes through the request code and reads the clock of the computer.
    explicit DayModel(Sender send = {}, std::function<QDateTime()> clock = {});

    // ---- the day --------------------------------------------------------------------------------
    int32_t Day() const { return m_day; }   // 0 when no day is shown
    bool HasDay() const { return m_day != 0; }
    // Reads the day's stored entries in order of start, each with the names of its task and its
    // task's project; every other row goes. 0, or the store's
    // error number with its description in *error when given (the rows read before the failure
    // stay).
    int32_t Load(int32_t day, QString *error = nullptr);
    int32_t Reload(QString *error = nullptr) { return Load(m_day, error); }
    // No day shown: no rows.
    void ShowNoDay();

    int Rows() const { return int(m_rows.size()); }
    const Row &At(int row) const { return m_rows[size_t(row)]; }
    bool IsRow(int row) const { return row >= 0 && row < Rows(); }
    // The rows edited and not saved.
    int16_t UnsavedRows() const;

    // The name of the rows that hold no entry and no task yet; rows that carry the old name take
    // the new one (a language switch).
    void SetNewEntryName(const QString &name);
    const QString &NewEntryName() const { return m_newName; }

    // The day read again for what the store holds now (an entry the timers saved, the send
    // states another window's send left), as the person sees it go on: a row with unsaved edits
    // keeps them while the service has not accepted its entry (the edits of an entry it accepted
    // meanwhile are dropped: those rows, as the person left them, go to *dropped), and so does
    // the row open in the editor (open; -1 for none), a new row though nothing was given to it
    // yet; a free stretch open in the editor is the free stretch made again at its start, if
    // there is one. Free time is made again around the rows. For each row before, its place
    // after (-1 when it went). *error: 0, or the store's error number with its description in
    // *why (the rows read before the failure stay).
    RowMap ReadAgain(int open, std::vector<Row> *dropped = nullptr, int32_t *error = nullptr, QString *why = nullptr);

    // ---- free time ------------------------------------------------------------------------------
    // Whether the free stretches of the working day are shown among the rows; a save and a
    // delete make them again.
    void SetFreeTimeShown(bool on) { m_freeTime = on; }
    // The rows in order of start with the free stretches of the working day between them (the
    // entries of earlier days that reach into this one count as busy, and so does a row without
    // a task that holds unsaved times).
    RowMap AddFreeTime();
    // The free rows made again around the rows as they stand; every other row keeps its edits
    // (a free stretch whose times or comment were edited is no longer a free row).
    RowMap RefreshFreeTime();

    // ---- editing a row --------------------------------------------------------------------------
    enum class TimeEdit {
        Ignored,       // the row is accepted by the service and never changes
        NotATime,      // the text is no time of day: the row keeps what it had
        Refused,       // the time lies inside another entry: the row keeps what it had
        Taken,
        TakenAtStart,  // an end not after the start: the row ends at its start
    };
    // The seconds from the start text to the end text of the row: whether its end lies on a
    // later day comes from its start and length, which only a row with a task has.
    std::optional<double> SpanOf(int row, const QString &startText, const QString &endText) const;
    std::optional<double> Span(int row) const;
    // The first row other than openRow, or an entry of another day, that the start (or the end)
    // t lies inside; -1 when the time is free.
    int ConflictingRow(double t, int openRow, bool isEnd) const;
    // A new start or end for the row (-1: no row, only the check; startText is then the start
    // the end goes with).
    TimeEdit SetStart(int row, const QString &text);
    TimeEdit SetEnd(int row, const QString &text, const QString &startWithoutRow = QString());
    void SetComment(int row, const QString &text);
    // The activity category picked for the row, under its task and project.
    struct Pick {
        RowId catId = 0;
        QString catName;
        RowId taskId = 0;
        QString taskName;
        RowId projId = 0;
        QString projName;
    };
    void PickCategory(int row, const Pick &pick);

    // ---- a new entry ----------------------------------------------------------------------------
    // Where the new-entry command opens: the first row without an entry; on an empty day its one
    // free row, the working day (emptyDay); otherwise a row appended after the last entry, an hour
    // long at most and ending at 23:59:59 at the latest. row -1 when no day is shown.
    struct NewEntry {
        int row = -1;
        bool emptyDay = false;
    };
    NewEntry AddEntry();

    // ---- saving ---------------------------------------------------------------------------------
    struct SaveResult {
        enum Kind {
            Saved,
            Ready,        // (Check only) the row may go on to the overlap check and the write
            Refused,      // message: 1030 the times cannot be read, 362 the running timer's time
            ZeroLength,   // the row has no length (363)
            NotSavable,   // no task yet, or accepted by the service: nothing to write
            Overlap,      // overlapRule: the rule of the overlap check
            Failed,       // error: the store's error number (message: what the failure was of)
        } kind = NotSavable;
        int16_t message = 0;
        int16_t overlapRule = 0;
        int32_t error = 0;
        QString errorText;   // the store's description of error
        double sec = 0;      // the length the row's times give (for the duration shown)
        RowId id = 0;        // the saved entry
    };
    // Writes the row exactly as it shows its start and end, after the checks: the times can be
    // read, they stay clear of the running timer (started at timerStart on whatever day), the
    // entry has a length, a task and is not accepted yet, and it overlaps no other entry of the
    // day, of an earlier day reaching into it or (an end past 24:00) of the next day. Then the day
    // is read again; the other rows' unsaved edits stay, and so does the free time.
    SaveResult Save(int row, bool timerRunning, const QDateTime &timerStart);
    // The checks of the save that need no database, in the save's order: Ready when they pass.
    SaveResult Check(int row, bool timerRunning, const QDateTime &timerStart) const;
    // Writes the row as it stands, without the checks of the save: a row without an entry as a
    // new one (*id its id), else over its entry. 0, or the store's error number with its
    // description in *error when given (an entry the service has accepted is never written over).
    int32_t Write(int row, RowId *id, QString *error = nullptr);

    // ---- deleting -------------------------------------------------------------------------------
    // Each returns 0 or the store's error number, with its description in *error when given.
    // Deletes the row's entry with its comment and removes the row (a row without an entry
    // touches no table); on a failure the row stays.
    int32_t Delete(int row, QString *error = nullptr);
    // Deletes every entry of the day; on success the day has no rows.
    int32_t DeleteDay(QString *error = nullptr);
    // Deletes every entry of every day; on success no day is shown.
    int32_t DeleteAllDays(QString *error = nullptr);

    // ---- sending --------------------------------------------------------------------------------
    // Sends the row's stored entry and keeps the reply as its send state in the store and in
    // every row of that entry. Not sent: a row with unsaved edits (status 1031), one without an
    // entry, and an entry of a later day or of today ending after the current minute (256).
    // The send state, or std::nullopt when nothing was sent or the state could not be stored.
    std::optional<SendState> Send(int row, const Tell &tell);
    // Sends every saved entry of the day that the service has not accepted, in row order, while
    // goOn says so and the day stays the same. Left out: the rows with unsaved edits, entries
    // and new rows alike (they wait for their save), and the entries that have not ended yet. What went and what was
    // left out, counted.
    ui::DaySendCount SendDay(const Tell &tell, const std::function<bool()> &goOn);
    // The day read again after another window sent entries of it: every row shows its stored
    // send state; a row edited and not saved keeps its edits while the service has not accepted
    // its entry (free time is made again around it), and the edits of an entry it accepted
    // meanwhile are dropped: those rows, as the person left them, go to *dropped. 0, or the
    // store's error number with its description in *error when given.
    int32_t TakeSendStates(std::vector<Row> *dropped, QString *error = nullptr);
    // Called with each row whose send state a reply changed (none to stop).
    void OnSendState(std::function<void(int row)> changed) { m_sendState = std::move(changed); }

private:
    // What became of one row's send: left out, and why, or gone with the state of its reply
    // (stored: the state could be kept in the store).
    struct RowSent {
        enum Kind { NoEntry, Unsaved, NotEnded, Unread, AlreadyAccepted, Went } kind = NoEntry;
        SendState state = SendState::NotSent;
        bool stored = false;
    };
    RowSent SendRow(int row, const Tell &tell);
    // A row's start: its seconds, else its start text.
    std::optional<double> RowStart(int row) const;
    // Puts the rows in order of start.
    RowMap PutInStartOrder();
    // The spans of the entries of other days that reach into the day, and those of the next day,
    // in seconds after the day's midnight (none when they cannot be read).
    std::vector<std::pair<double, double>> OtherDaysSpans() const;
    // What a save writes for the row.
    modDBchr::DailyValues ValuesOf(const Row &row) const;
    // The time-of-day text of seconds after the day's midnight.
    QString TimeText(double secs) const;
    // The edited mark after an edit: savable once the row has its task's project.
    void MarkEdited(Row &row);
    Row FreeRow(const QString &startText, const QString &endText) const;

    int32_t m_day = 0;
    std::vector<Row> m_rows;
    QString m_newName;
    bool m_freeTime = false;
    Sender m_send;
    std::function<QDateTime()> m_clock;
    std::function<void(int row)> m_sendState;
};
