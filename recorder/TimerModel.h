#pragma once
// The loaded timers of the timers window, without a widget: each timer with its activity, task
// and project (ids and names), its comment, its state, the start and length of its current (or
// last) segment and the entry that segment was last written as; and the commands on them (add,
// quick record, remove, start, stop with or without saving, pick a category, park them for the
// next run and bring them back). The window's grid and boxes show these rows and hand every
// edit to them, so that a box, a column and the database cannot disagree. The database is
// reached through the store.
#include "base/RowTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TimerModel {
public:
    // The mark a timer row shows (by its picture): what its last segment is.
    enum Mark : int16_t {
        MarkRunning = 1,
        MarkSaved = 2,     // stopped, its last segment written as an entry
        MarkUnsaved = 3,   // stopped, its last segment not written
        MarkIdle = 4,      // no segment held: never started, or back from a run at zero
    };

    struct Row {
        std::optional<rowtypes::RowId> id;   // the entry its last segment was written as
        QString name;                    // the category's name, or the quick-record name
        std::optional<int16_t> state;    // TimerState; none on a quick record before its start
        std::optional<double> start;     // the segment's start, seconds after midnight of day
        std::optional<double> secs;      // the segment's length
        std::optional<int32_t> day;      // the day key the segment started on
        std::optional<rowtypes::RowId> taskId;
        std::optional<rowtypes::RowId> catId;   // none: no category picked yet
        QString comment;
        std::optional<rowtypes::RowId> projId;
        QString projName;
        QString taskName;

        bool IsRunning() const;
        int16_t RowMark() const;
        // Stopped with a last segment that is not written (mark 3).
        bool HoldsUnsavedSegment() const;
        // The start of the segment as a moment; invalid without a start day.
        QDateTime Start() const;
    };

    // The clock the timers read; by default the timers' clock of the program (modMain::TimerNow).
    explicit TimerModel(std::function<QDateTime()> clock = {});

    int Rows() const { return int(m_rows.size()); }
    bool IsRow(int row) const { return row >= 0 && row < Rows(); }
    const Row &At(int row) const { return m_rows[size_t(row)]; }
    // The first running row, or -1.
    int Running() const;
    // True when a loaded timer records this category of this task (none: without one).
    bool IsLoaded(const std::optional<rowtypes::RowId> &taskId, const std::optional<rowtypes::RowId> &catId) const;
    // The first timer with a category whose last segment was stopped without being written, or
    // -1: the one the exit asks about.
    int FirstUnsavedSegment() const;
    QDateTime Now() const { return m_clock(); }

    // A category under its task and project, with their names: what the task loader adds as a
    // timer and what a pick in the task tree gives a row.
    struct Category {
        QString name;
        rowtypes::RowId id = 0;
        QString taskName;
        std::optional<rowtypes::RowId> taskId;   // none: no task (its entries store task 0)
        QString projName;
        std::optional<rowtypes::RowId> projId;
    };

    // ---- adding and removing ----------------------------------------------------------------
    // Appends the categories as stopped timers, passing over those already loaded; the number
    // added.
    int Add(const std::vector<Category> &timers);
    // Appends a quick record (named name, length 0, no category, not started); its row.
    int AddQuickRecord(const QString &name);
    enum class Removal { Removed, Running, NoRow };
    // Removes a timer that does not run.
    Removal Remove(int row);

    // ---- editing --------------------------------------------------------------------------------
    void SetComment(int row, const QString &text);
    // The category picked for the row, under its task and project: the row takes its names and
    // ids (a running timer keeps running; its next save stores them).
    void PickCategory(int row, const Category &pick);

    // ---- recording ------------------------------------------------------------------------------
    // What a write of a segment came to.
    struct SaveResult {
        int16_t result = 0;    // 0 written, -1 not written (no category, or the store failed)
        int32_t error = 0;     // the store's error number (0 none)
        QString why;           // the engine's message
    };
    // Whether a segment may start at this moment: the overlap rule of the moment against the
    // entries of its day (0 or -1 free, 1 or more the rule it breaks). A day that cannot be read
    // lets the start go ahead.
    int16_t StartOverlap(const QDateTime &at) const;
    struct StartResult {
        bool started = false;
        int16_t overlapRule = 0;   // a refused start: the rule the moment breaks
        SaveResult save;           // the write of another running timer's segment that failed
        SaveResult park;           // the write of the new start (the parked timers) that failed
    };
    // Starts the row's timer now, unless the moment lies inside an entry of the day: any other
    // running timer stops, its segment counted up to this start and written. The start itself is
    // written at once with the parked timers, so that it outlives a crash; when that write fails
    // the timer runs all the same and park says why (its time is then kept only by this run).
    StartResult Start(int row);
    // Ends the row's segment (counted up to now when it runs); with save writes it.
    SaveResult Stop(int row, bool save);
    // Writes the row's segment as an entry (cStarted the row's state) and keeps its id.
    SaveResult Save(int row);
    // Called with the day of every entry a save wrote (whichever way it came: Stop, another
    // timer's Start, the exit), so that the windows showing that day show it; none to stop.
    void OnEntryStored(std::function<void(int32_t day)> stored) { m_entryStored = std::move(stored); }
    // The running row's seconds counted up to now (a clock set back counts as no time).
    void CountUpToNow(int row);

    // ---- across runs ----------------------------------------------------------------------------
    // What becomes of the unsaved last segment of a stopped timer with a category at exit.
    enum class HeldSegments {
        Keep,     // parked with the timer: it comes back with it, to be saved or dropped then
        Record,   // written as an ordinary entry; the timer is not parked (it does not come back)
        Drop,     // the timer is parked at zero (the person chose not to record that time)
    };
    // Writes the parked records of the timers as they stand (unless the exit has parked them for
    // good); 0 or the store's error number, with its description in *error when given.
    int32_t Park(QString *error = nullptr);
    // Parks the timers for the end of the run; from then on nothing changes the records until
    // ResumeParking. 0, or -1 when a timer could not be stored (why tells why).
    int16_t ParkForExit(HeldSegments held, QString *why = nullptr);
    void ResumeParking();
    bool ParkedForExit() const { return m_parkedForExit; }
    // Brings the parked timers of the person back as rows (the running one with its start, the
    // others stopped, with an unsaved segment when they held one) and parks them again as one
    // record each. The row of the running timer, or -1; readError the store's error number of a
    // failed read (what was read is loaded, and nothing is parked again).
    struct Restored {
        int running = -1;
        int32_t readError = 0;
        QString why;
        bool any = false;   // there were parked records
    };
    Restored LoadParked();

private:
    // The window tests put rows in states the commands reach only slowly (tests/support).
    friend struct TimerRowsAccess;

    Row &Edit(int row) { return m_rows[size_t(row)]; }

    std::vector<Row> m_rows;
    std::function<QDateTime()> m_clock;
    std::function<void(int32_t day)> m_entryStored;
    bool m_parkedForExit = false;
};
