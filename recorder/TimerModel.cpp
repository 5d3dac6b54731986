#include "recorder/TimerModel.h"

#include "base/modMain.h"
#include "base/RecArr.h"
#include "recorder/RecorderLog.h"
#include "store/modDBchr.h"

#include <QDate>

#include <exception>
#include <map>
#include <utility>

using modDBchr::TimerRecord;

namespace {

// The moment a segment started: its start day and seconds. Invalid without a day.
QDateTime StartOf(int32_t day, double secs)
{
    if (day <= 0)
        return {};
    const std::optional<QDate> date = modMain::LongToDate(day);
    if (!date) {
        qCWarning(lcRecorder, "a segment with the day key %d has no start", int(day));
        return {};
    }
    return QDateTime(*date, QTime(0, 0)).addSecs(qint64(secs));
}

int32_t SecondsOfDay(const QDateTime &t)
{
    return t.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

// ---- a row ----------------------------------------------------------------------------------

bool TimerModel::Row::IsRunning() const
{
    return state == modMain::Running;
}

bool TimerModel::Row::HoldsUnsavedSegment() const
{
    return !IsRunning() && !id && start && *start != 0;
}

int16_t TimerModel::Row::RowMark() const
{
    if (IsRunning())
        return MarkRunning;
    if (id)
        return MarkSaved;
    if (HoldsUnsavedSegment())
        return MarkUnsaved;
    return MarkIdle;
}

QDateTime TimerModel::Row::Start() const
{
    return day ? StartOf(*day, start.value_or(0)) : QDateTime();
}

// ---- the timers -----------------------------------------------------------------------------

TimerModel::TimerModel(std::function<QDateTime()> clock)
    : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return modMain::TimerNow(); };
}

int TimerModel::Running() const
{
    for (int r = 0; r < Rows(); ++r)
        if (At(r).IsRunning())
            return r;
    return -1;
}

bool TimerModel::IsLoaded(const std::optional<rowtypes::RowId> &taskId, const std::optional<rowtypes::RowId> &catId) const
{
    for (const Row &r : m_rows)
        if (r.taskId == taskId && r.catId == catId)
            return true;
    return false;
}

int TimerModel::FirstUnsavedSegment() const
{
    for (int r = 0; r < Rows(); ++r)
        if (At(r).HoldsUnsavedSegment() && At(r).catId)
            return r;
    return -1;
}

// ---- adding and removing ------------------------------------------------------------------

int TimerModel::Add(const std::vector<Category> &timers)
{
    int added = 0;
    for (const Category &t : timers) {
        if (IsLoaded(t.taskId, t.id))
            continue;
        Row r;
        r.name = t.name;
        r.state = modMain::Stopped;
        r.secs = 0;
        r.taskId = t.taskId;
        r.catId = t.id;
        r.projId = t.projId;
        r.taskName = t.taskName;
        r.projName = t.projName;
        m_rows.push_back(std::move(r));
        ++added;
    }
    return added;
}

int TimerModel::AddQuickRecord(const QString &name)
{
    Row r;
    r.name = name;
    r.secs = 0;
    m_rows.push_back(std::move(r));
    return Rows() - 1;
}

TimerModel::Removal TimerModel::Remove(int row)
{
    if (!IsRow(row))
        return Removal::NoRow;
    if (At(row).IsRunning())
        return Removal::Running;
    m_rows.erase(m_rows.begin() + row);
    return Removal::Removed;
}

// ---- editing -------------------------------------------------------------------------------

void TimerModel::SetComment(int row, const QString &text)
{
    if (IsRow(row))
        Edit(row).comment = text;
}

void TimerModel::PickCategory(int row, const Category &pick)
{
    if (!IsRow(row))
        return;
    Row &r = Edit(row);
    r.name = pick.name;
    r.taskId = pick.taskId;
    r.taskName = pick.taskName;
    r.projId = pick.projId;
    r.projName = pick.projName;
    r.catId = pick.id;
}

// ---- recording -----------------------------------------------------------------------------

int16_t TimerModel::StartOverlap(const QDateTime &at) const
{
    const double secs = SecondsOfDay(at);
    int16_t rule = 0;
    QString why;
    if (const int32_t error = modDBchr::DayOverlapRule(modMain::DateToLong(at.date()), secs, secs, -1, rule, &why)) {
        // The entries of the day cannot be read: the start goes ahead, its segment is only
        // written when it is stopped.
        qCWarning(lcRecorder, "the overlap check of a start: error %d: %s", error, qPrintable(why));
        return 0;
    }
    return rule;
}

void TimerModel::CountUpToNow(int row)
{
    if (!IsRow(row))
        return;
    const QDateTime start = At(row).Start();
    if (start.isValid())
        Edit(row).secs = double(qMax<qint64>(0, start.secsTo(Now())));
}

TimerModel::StartResult TimerModel::Start(int row)
{
    StartResult out;
    if (!IsRow(row))
        return out;
    const QDateTime now = Now();
    const int16_t rule = StartOverlap(now);
    if (rule >= 1) {
        out.overlapRule = rule;
        return out;
    }
    Row &r = Edit(row);
    r.state = modMain::Running;
    r.id.reset();   // the new segment is not written yet
    r.start = SecondsOfDay(now);
    r.day = modMain::DateToLong(now.date());
    out.started = true;

    // Any other running timer stops here, its segment counted up to this start and written.
    for (int i = 0; i < Rows(); ++i) {
        if (i == row || !At(i).IsRunning())
            continue;
        CountUpToNow(i);
        Edit(i).state = modMain::Stopped;
        const SaveResult saved = Save(i);
        if (saved.error != 0)
            out.save = saved;
    }
    // Only a written start survives a crash of the program.
    out.park.error = Park(&out.park.why);
    if (out.park.error != 0)
        out.park.result = -1;
    return out;
}

TimerModel::SaveResult TimerModel::Stop(int row, bool save)
{
    SaveResult out;
    if (!IsRow(row)) {
        out.result = save ? -1 : 0;
        return out;
    }
    // A segment is as long as it ran up to this moment.
    if (At(row).IsRunning())
        CountUpToNow(row);
    Edit(row).state = modMain::Stopped;
    if (save)
        out = Save(row);
    return out;
}

TimerModel::SaveResult TimerModel::Save(int row)
{
    SaveResult out;
    if (!IsRow(row) || !At(row).catId) {
        out.result = -1;
        return out;
    }
    const Row &r = At(row);
    TimerRecord entry;
    entry.name = r.name;
    entry.started = r.state.value_or(0);
    entry.startSecs = r.start.value_or(0);
    entry.secs = r.secs.value_or(0);
    entry.task = r.taskId.value_or(0);
    entry.category = r.catId;
    entry.comment = r.comment;
    // A segment belongs to the day it started on, with its full length, also when it ran past
    // midnight: the service takes end times past 24:00 for such an entry.
    entry.day = r.day && *r.day > 0 ? *r.day : modMain::DateToLong(Now().date());
    double newId = 0;
    out.error = modDBchr::AddTimerEntry(entry, newId, &out.why);
    if (out.error != 0) {
        // Nothing was stored: the row keeps its segment as not written.
        out.result = -1;
        return out;
    }
    Edit(row).id = newId;
    if (m_entryStored)
        m_entryStored(entry.day);
    return out;
}

// ---- across runs ---------------------------------------------------------------------------

namespace {

// The parked records of the rows. Rows marked in recorded are left out (their segment was
// written as an entry instead).
std::vector<TimerRecord> ParkedRecords(const TimerModel &timers, TimerModel::HeldSegments held,
                                       const std::vector<bool> &recorded)
{
    const QDateTime now = timers.Now();
    const int32_t today = modMain::DateToLong(now.date());
    std::vector<TimerRecord> out;
    for (int row = 0; row < timers.Rows(); ++row) {
        if (recorded[size_t(row)])
            continue;
        const TimerModel::Row &t = timers.At(row);
        TimerRecord r;
        r.name = t.name;
        r.task = t.taskId;
        r.category = t.catId;
        r.comment = t.comment;
        const double start = t.start.value_or(0);
        // The person was asked only about the timers that have a category.
        const bool keep = held == TimerModel::HeldSegments::Keep || !t.catId;
        if (t.IsRunning()) {
            // The running timer keeps the day it started on, so that the next run counts it
            // from its real start, also across midnight.
            r.started = modMain::ParkedRunning;
            r.startSecs = start;
            r.day = t.day.value_or(today);
            const QDateTime begun = StartOf(r.day, start);
            r.secs = begun.isValid() ? double(qMax<qint64>(0, begun.secsTo(now))) : t.secs.value_or(0);
        } else if (t.HoldsUnsavedSegment() && keep) {
            r.started = modMain::ParkedStopped;
            r.heldSegment = true;
            r.startSecs = start;
            r.secs = t.secs.value_or(0);
            r.day = t.day.value_or(today);
        } else {
            // Nothing to hand over but the timer itself: it comes back at zero.
            r.started = modMain::ParkedStopped;
            r.day = today;
        }
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace

int32_t TimerModel::Park(QString *error)
{
    if (m_parkedForExit)
        return 0;
    return modDBchr::ReplaceParkedTimers(ParkedRecords(*this, HeldSegments::Keep, std::vector<bool>(m_rows.size(), false)),
                                         error);
}

int16_t TimerModel::ParkForExit(HeldSegments held, QString *why)
{
    std::vector<bool> recorded(m_rows.size(), false);
    bool failed = false;
    QString reason;
    if (held == HeldSegments::Record) {
        for (int r = 0; r < Rows(); ++r) {
            if (!At(r).HoldsUnsavedSegment() || !At(r).catId)
                continue;
            // The unsaved last segment becomes an ordinary entry; the timer is not parked.
            const SaveResult saved = Save(r);
            if (saved.result == 0) {
                recorded[size_t(r)] = true;
            } else {
                // Not lost: the timer is parked with it.
                failed = true;
                reason = saved.why;
            }
        }
    }
    // The running timer's seconds up to now, as the grid shows them afterwards.
    CountUpToNow(Running());
    QString parkWhy;
    if (modDBchr::ReplaceParkedTimers(ParkedRecords(*this, held, recorded), &parkWhy) != 0) {
        failed = true;
        reason = parkWhy;
    }
    if (why)
        *why = reason;
    // The records now stand as the exit leaves them: nothing changes them from here on, unless
    // the exit is abandoned.
    m_parkedForExit = true;
    return failed ? -1 : 0;
}

void TimerModel::ResumeParking()
{
    m_parkedForExit = false;
    Park();
}

TimerModel::Restored TimerModel::LoadParked()
{
    Restored out;
    std::vector<TimerRecord> records;
    out.readError = modDBchr::ReadParkedTimers(records, &out.why);
    out.any = !records.empty();
    if (records.empty() && out.readError == 0)
        return out;

    // A timer of a task's category is one row. Records of one pair can come from an older
    // version of the program that wrote them only at exit (an exit abandoned after its records
    // were written, then the real one): the newest record (highest cID) tells the timer's state.
    // Timers without a category are each their own.
    const auto key = [](const TimerRecord &r) { return std::make_pair(r.task, r.category); };
    std::map<std::pair<std::optional<rowtypes::RowId>, std::optional<rowtypes::RowId>>, std::size_t> newest;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].category)
            newest[key(records[i])] = i;
    const auto isNewest = [&](std::size_t i) { return !records[i].category || newest[key(records[i])] == i; };
    // Of several running records only the one with the latest start keeps running; the others
    // come back stopped.
    std::size_t runner = records.size();
    QDateTime runnerStart;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!isNewest(i) || records[i].started != modMain::ParkedRunning)
            continue;
        const QDateTime start = StartOf(records[i].day, records[i].startSecs);
        if (runner == records.size() || (start.isValid() && (!runnerStart.isValid() || start >= runnerStart))) {
            runner = i;
            runnerStart = start;
        }
    }

    for (std::size_t i = 0; i < records.size(); ++i) {
        const TimerRecord &p = records[i];
        if (!isNewest(i) || (p.category && IsLoaded(p.task, p.category)))
            continue;
        // No entry id: the parked record is no written entry. A restored running timer that is
        // cancelled thus holds an unsaved segment, as any other.
        Row r;
        if (i == runner) {
            r.state = modMain::Running;
            r.start = p.startSecs;
            r.secs = p.secs;
            out.running = Rows();
        } else if (p.heldSegment) {
            // A stopped timer with the segment it held: to be saved (Stop) or dropped (Start).
            r.state = modMain::Stopped;
            r.start = p.startSecs;
            r.secs = p.secs;
        } else {
            r.state = modMain::Stopped;
            r.start = 0;
            r.secs = 0;
        }
        r.comment = p.comment;
        r.name = p.name;
        if (p.day > 0)
            r.day = p.day;
        r.taskId = p.task;
        r.catId = p.category;
        if (p.task) {
            r.taskName = modDBchr::GetTaskName(*p.task);
            const double project = modDBchr::GetTaskProjectID(*p.task);
            if (project != 0) {
                r.projId = project;
                r.projName = modDBchr::GetProjectName(project);
            }
        }
        m_rows.push_back(std::move(r));
    }
    // The records stand for the timers of this run from now on (one per timer); after a failed
    // read they stay as they are, and what could be read is parked at the next change.
    if (out.readError == 0)
        Park();
    return out;
}
