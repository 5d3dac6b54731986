#include "timelog/DayModel.h"

#include "base/modMain.h"
#include "store/modDBchr.h"
#include "timelog/DailyRules.h"
#include "timelog/EditorRules.h"
#include "timelog/FreeTime.h"
#include "timelog/TimelogLog.h"
#include "ui/KeptEdits.h"
#include "ui/RowLook.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

using namespace dailyrules;

namespace {

constexpr double kLastSecond = 86399;   // 23:59:59

std::optional<double> Finite(const std::optional<double> &v)
{
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// Applies a move of rows to a map made before it.
void Follow(DayModel::RowMap &map, const DayModel::RowMap &step)
{
    for (int &at : map)
        if (at >= 0)
            at = step[size_t(at)];
}

// A free stretch as the free time made it: no entry, no task, nothing given to it.
bool IsFreeRow(const DayModel::Row &r)
{
    return !r.id && !r.taskId && !r.HasUnsavedEdits();
}

DayModel::RowMap Unmoved(int rows)
{
    DayModel::RowMap map(static_cast<size_t>(rows));
    std::iota(map.begin(), map.end(), 0);
    return map;
}

} // namespace

bool DayModel::Row::IsSent() const
{
    return chk == SendState::Accepted;
}

bool DayModel::Row::HasUnsavedEdits() const
{
    // An entry's edits count once they can be saved, as they always could: an entry whose task
    // lost its project keeps going out as it is stored.
    return mark == Mark::Unsaved || (!id && mark == Mark::NoTask);
}

DayModel::DayModel(Sender send, std::function<QDateTime()> clock)
    : m_send(std::move(send)), m_clock(std::move(clock))
{
    if (!m_send)
        m_send = [](const modHttp::ServiceRequest &request) { return modHttp::SendRequest(request, 4); };
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

// ---- the day ----------------------------------------------------------------------------------------

QString DayModel::TimeText(double secs) const
{
    const std::optional<QDate> day = modMain::LongToDate(m_day);
    if (!day) {
        qCWarning(lcTimelog, "no time text without a day (the day key %d)", int(m_day));
        return QString();
    }
    return modMain::FormatDateTimeStr(QDateTime(*day, QTime(0, 0)).addMSecs(qint64(secs * 1000)), true);
}

int32_t DayModel::Load(int32_t day, QString *errorText)
{
    m_day = day;
    m_rows.clear();
    if (day == 0)
        return 0;
    std::vector<modDBchr::DailyEntry> entries;
    const int32_t error = modDBchr::LoadDailyEntries(day, entries, errorText);
    m_rows.reserve(entries.size());
    for (const modDBchr::DailyEntry &e : entries) {
        Row r;
        r.id = e.cID;
        r.name = e.cName;
        r.start = e.cStarttime;
        r.sec = e.cSec;
        r.day = e.cDate;
        r.taskId = e.cTaskID;
        r.catId = e.cCatID;
        r.chk = e.cChk;
        r.comment = e.comment;
        r.projId = e.projID;
        r.taskName = e.taskName;
        r.projName = e.projName;
        r.startText = TimeText(e.cStarttime);
        r.endText = TimeText(e.cStarttime + e.cSec);
        m_rows.push_back(r);
    }
    return error;
}

void DayModel::ShowNoDay()
{
    m_day = 0;
    m_rows.clear();
}

DayModel::RowMap DayModel::ReadAgain(int open, std::vector<Row> *dropped, int32_t *error, QString *why)
{
    const std::vector<Row> before = m_rows;
    // The rows that keep what they show: those with unsaved edits, and the new row open in the
    // editor (a free stretch is made again with the free time).
    const auto keeps = [&](int i) {
        const Row &r = before[size_t(i)];
        return r.HasUnsavedEdits() || (i == open && !r.id && !(m_freeTime && IsFreeRow(r)));
    };
    std::vector<Row> kept;
    for (int i = 0; i < int(before.size()); ++i)
        if (keeps(i))
            kept.push_back(before[size_t(i)]);
    const int32_t err = Reload(why);
    if (error)
        *error = err;
    // The kept rows without an entry go after the stored ones, in their order.
    int next = Rows();
    std::vector<Row> gone = keptedits::PutBackOpen(
        m_rows, std::move(kept), [](Row &k, const Row &stored) { k.chk = stored.chk; },
        [](const Row &stored) { return stored.IsSent(); });
    // Each row goes with its entry; a kept row without one goes where it was put back.
    RowMap map(before.size(), -1);
    for (int i = 0; i < int(before.size()); ++i) {
        if (before[size_t(i)].id)
            map[size_t(i)] = keptedits::RowOfStored(*this, before[size_t(i)].id);
        else if (keeps(i))
            map[size_t(i)] = next++;
    }
    if (m_freeTime) {
        Follow(map, AddFreeTime());
        // The free stretch the editor showed: the one made again at the same start.
        if (open >= 0 && open < int(before.size()) && map[size_t(open)] < 0 && IsFreeRow(before[size_t(open)])) {
            for (int r = 0; r < Rows(); ++r) {
                if (IsFreeRow(At(r)) && At(r).startText == before[size_t(open)].startText) {
                    map[size_t(open)] = r;
                    break;
                }
            }
        }
    }
    if (dropped)
        *dropped = std::move(gone);
    return map;
}

int16_t DayModel::UnsavedRows() const
{
    const auto n = std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.HasUnsavedEdits(); });
    return int16_t(std::min<long>(n, 32767));
}

void DayModel::SetNewEntryName(const QString &name)
{
    for (Row &r : m_rows)
        if (!r.id && !r.taskId && r.name == m_newName)
            r.name = name;
    m_newName = name;
}

// ---- free time ----------------------------------------------------------------------------------

DayModel::Row DayModel::FreeRow(const QString &startText, const QString &endText) const
{
    Row r;
    r.name = m_newName;
    r.startText = startText;
    r.endText = endText;
    return r;
}

std::optional<double> DayModel::RowStart(int row) const
{
    if (const auto start = Finite(At(row).start))
        return start;
    return TimeOfDay(At(row).startText);
}

DayModel::RowMap DayModel::PutInStartOrder()
{
    std::vector<std::optional<double>> starts(m_rows.size());
    for (int r = 0; r < Rows(); ++r)
        starts[size_t(r)] = RowStart(r);
    const std::vector<int> order = FreeTime::StartOrder(starts);
    RowMap map(m_rows.size());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < int(order.size()); ++i) {
        sorted.push_back(m_rows[size_t(order[size_t(i)])]);
        map[size_t(order[size_t(i)])] = i;
    }
    m_rows = std::move(sorted);
    return map;
}

DayModel::RowMap DayModel::AddFreeTime()
{
    RowMap map = Unmoved(Rows());
    if (!HasDay() || TimeText(0).isEmpty())
        return map;

    // The rows in order of start, an edited row with the times it shows, so that every free
    // row can stand between the entries it lies between.
    map = PutInStartOrder();

    // The busy time: every row with a task whose times can be read, and the entries of earlier
    // days that reach into this one.
    std::vector<FreeTime::Entry> entries;
    for (int i = 0; i < Rows(); ++i) {
        const Row &r = At(i);
        if (r.taskId) {
            const auto start = Finite(r.start);
            const auto sec = Finite(r.sec);
            if (start && sec)
                entries.push_back({*start, *sec});
        } else if (r.HasUnsavedEdits()) {
            // A stretch the person gave other times (or a comment) is theirs now, as it shows.
            const auto start = TimeOfDay(r.startText);
            const auto sec = Span(i);
            if (start && sec)
                entries.push_back({*start, *sec});
        }
    }
    for (const auto &[start, end] : OtherDaysSpans())
        if (start < 0 && end > 0)
            entries.push_back({start, end - start});
    const auto gaps = FreeTime::FreeGaps(modMain::WorkDayStart, modMain::WorkDayEnd, entries);

    // From the last stretch back, each before the first row that starts at or after its end
    // (the rows before it stay where they are).
    for (auto g = gaps.rbegin(); g != gaps.rend(); ++g) {
        int at = Rows();
        if (g->before >= 0) {
            for (int r = 0; r < Rows(); ++r) {
                const auto start = RowStart(r);
                if (start && *start >= g->end) {
                    at = r;
                    break;
                }
            }
        }
        // Exactly the start the following entry shows.
        const QString end = at < Rows() && RowStart(at) == std::optional<double>(g->end) ? At(at).startText
                                                                                       : TimeText(g->end);
        m_rows.insert(m_rows.begin() + at, FreeRow(TimeText(g->start), end));
        for (int &i : map)
            if (i >= at)
                ++i;
    }
    return map;
}

DayModel::RowMap DayModel::RefreshFreeTime()
{
    RowMap map(m_rows.size(), -1);
    std::vector<Row> kept;
    for (int r = 0; r < Rows(); ++r) {
        if (IsFreeRow(At(r)))
            continue;
        map[size_t(r)] = int(kept.size());
        kept.push_back(At(r));
    }
    m_rows = std::move(kept);
    Follow(map, AddFreeTime());
    return map;
}

std::vector<std::pair<double, double>> DayModel::OtherDaysSpans() const
{
    std::vector<modMain::TimeSpan> spans;
    if (!HasDay())
        return {};
    QString why;
    if (const int32_t error = modDBchr::EntrySpansAround(m_day, -1, spans, &why)) {
        // The free time is then made from the day's own rows alone.
        qCWarning(lcTimelog, "the entries reaching into the day: error %d: %s", error, qPrintable(why));
        return {};
    }
    // The day's own entries are its rows, edits included.
    std::vector<std::pair<double, double>> out;
    for (const modMain::TimeSpan &s : spans)
        if (s.day != m_day)
            out.emplace_back(s.start, s.end);
    return out;
}

// ---- editing a row ------------------------------------------------------------------------------

std::optional<double> DayModel::SpanOf(int row, const QString &startText, const QString &endText) const
{
    // A row with a task was saved or picked: its start and length tell on which day its end lies.
    if (!IsRow(row) || !At(row).catId)
        return editorrules::RowSpanSeconds(startText, endText, std::nullopt, std::nullopt);
    return editorrules::RowSpanSeconds(startText, endText, At(row).start, At(row).sec);
}

std::optional<double> DayModel::Span(int row) const
{
    return SpanOf(row, At(row).startText, At(row).endText);
}

int DayModel::ConflictingRow(double t, int openRow, bool isEnd) const
{
    std::vector<editorrules::RowTimes> times;
    times.reserve(m_rows.size());
    for (const Row &r : m_rows)
        times.push_back({r.taskId.has_value(), TimeOfDay(r.startText), TimeOfDay(r.endText)});
    return editorrules::ConflictingRow(times, openRow, t, isEnd, OtherDaysSpans());
}

void DayModel::MarkEdited(Row &row)
{
    row.mark = editorrules::SavableAfterEdit(row.projId) ? Mark::Unsaved : Mark::NoTask;
}

DayModel::TimeEdit DayModel::SetStart(int row, const QString &text)
{
    if (IsRow(row) && At(row).IsSent())
        return TimeEdit::Ignored;
    const auto start = TimeOfDay(text);
    if (!start)
        return TimeEdit::NotATime;
    if (ConflictingRow(*start, row, false) != -1)
        return TimeEdit::Refused;
    if (!IsRow(row))
        return TimeEdit::Taken;
    // Counted with the row's start and length before the edit: on which day its end lies.
    const auto span = SpanOf(row, text, At(row).endText);
    Row &r = m_rows[size_t(row)];
    r.startText = text;
    r.start = *start;
    if (span)
        r.sec = *span;
    MarkEdited(r);
    return TimeEdit::Taken;
}

DayModel::TimeEdit DayModel::SetEnd(int row, const QString &text, const QString &startWithoutRow)
{
    if (IsRow(row) && At(row).IsSent())
        return TimeEdit::Ignored;
    const auto end = TimeOfDay(text);
    if (!end)
        return TimeEdit::NotATime;
    const QString startText = IsRow(row) ? At(row).startText : startWithoutRow;
    const auto start = TimeOfDay(startText);
    auto span = SpanOf(row, startText, text);
    // An end past 24:00 lies on the next day, and meets that day's entries.
    const double endAt = start && span && *span > 0 ? *start + *span : *end;
    if (ConflictingRow(endAt, row, true) != -1)
        return TimeEdit::Refused;
    if (!span)
        return TimeEdit::NotATime;
    // An end before the start gives the entry no length.
    const bool atStart = *span <= 0;
    if (atStart)
        span = 0;
    if (IsRow(row)) {
        Row &r = m_rows[size_t(row)];
        r.endText = atStart ? startText : text;
        if (start)
            r.start = *start;
        r.sec = *span;
        MarkEdited(r);
    }
    return atStart ? TimeEdit::TakenAtStart : TimeEdit::Taken;
}

void DayModel::SetComment(int row, const QString &text)
{
    if (!IsRow(row) || At(row).IsSent())
        return;
    Row &r = m_rows[size_t(row)];
    r.comment = text;
    MarkEdited(r);
}

void DayModel::PickCategory(int row, const Pick &pick)
{
    if (!IsRow(row) || At(row).IsSent())
        return;
    // The row's own times: on which day its end lies as the row knew it before the pick.
    const auto span = Span(row);
    Row &r = m_rows[size_t(row)];
    r.name = pick.catName;
    r.taskId = pick.taskId;
    r.taskName = pick.taskName;
    r.projId = pick.projId;
    r.projName = pick.projName;
    r.catId = pick.catId;
    if (const auto start = TimeOfDay(r.startText))
        r.start = *start;
    if (span)
        r.sec = *span;
    r.mark = Mark::Unsaved;
}

// ---- a new entry ----------------------------------------------------------------------------------

DayModel::NewEntry DayModel::AddEntry()
{
    if (!HasDay())
        return {};
    // The first free slot of the day: a free-time row, or a new row not saved yet.
    for (int r = 0; r < Rows(); ++r)
        if (!At(r).id)
            return {r, false};
    if (Rows() == 0) {
        // An empty day: its one free row, the working day.
        AddFreeTime();
        // A working day without length has no free row: the new row takes its start.
        if (Rows() == 0)
            m_rows.push_back(FreeRow(modMain::SecsToHMS(modMain::WorkDayStart),
                                     modMain::SecsToHMS(std::max(modMain::WorkDayStart, modMain::WorkDayEnd))));
        return {0, true};
    }
    // Every row is a saved entry: a new one after the last, an hour long at most and ending
    // at 23:59:59 at the latest.
    const Row &last = m_rows.back();
    double start = TimeOfDay(last.endText).value_or(kLastSecond);
    // An entry that runs past midnight leaves nothing of this day after it.
    if (editorrules::EndOnNextDay(last.start, last.sec))
        start = kLastSecond;
    const double length = std::min(3600.0, std::max(0.0, kLastSecond - start));
    Row r = FreeRow(modMain::SecsToHMS(start), TimeText(start + length));
    r.day = m_day;
    r.start = start;
    r.sec = length;
    m_rows.push_back(r);
    return {Rows() - 1, false};
}

// ---- saving ---------------------------------------------------------------------------------------

modDBchr::DailyValues DayModel::ValuesOf(const Row &row) const
{
    modDBchr::DailyValues v;
    v.name = row.name.trimmed();
    v.start = row.start.value_or(0);
    v.sec = row.sec.value_or(0);
    v.taskID = row.taskId.value_or(0);
    v.catID = row.catId.value_or(0);
    v.comment = row.comment;
    return v;
}

DayModel::SaveResult DayModel::Check(int row, bool timerRunning, const QDateTime &timerStart) const
{
    SaveResult result;
    if (!IsRow(row))
        return result;
    const auto start = TimeOfDay(At(row).startText);
    const auto span = Span(row);
    if (!start || !span) {
        result.kind = SaveResult::Refused;
        result.message = 1030;
        return result;
    }
    const double sec = *span;
    const double end = *start + sec;
    result.sec = sec;
    // The running timer owns the time from its start on.
    if (RecordingConflict(timerRunning, timerStart, m_day, *start, end)) {
        result.kind = SaveResult::Refused;
        result.message = 362;
        return result;
    }
    if (sec <= 0) {
        result.kind = SaveResult::ZeroLength;
        result.message = 363;
        return result;
    }
    // A row without a task, or one the service has accepted, is not saved.
    if (!At(row).catId || At(row).IsSent())
        return result;
    result.kind = SaveResult::Ready;
    return result;
}

DayModel::SaveResult DayModel::Save(int row, bool timerRunning, const QDateTime &timerStart)
{
    SaveResult result = Check(row, timerRunning, timerStart);
    if (result.kind != SaveResult::Ready)
        return result;
    const double start = *TimeOfDay(At(row).startText);
    const double sec = result.sec;
    const double end = start + sec;
    const std::optional<double> ownId = At(row).id;
    // Exactly the span that is stored must not overlap: the day's entries, the earlier ones
    // that reach into it and, for an end past 24:00, the next day's.
    int16_t rule = -1;
    if (const int32_t err = modDBchr::DayOverlapRule(m_day, start, end, ownId.value_or(-1), rule, &result.errorText)) {
        result.kind = SaveResult::Failed;
        result.error = err;
        return result;
    }
    if (rule > 0) {
        result.kind = SaveResult::Overlap;
        result.overlapRule = rule;
        return result;
    }

    m_rows[size_t(row)].start = start;
    m_rows[size_t(row)].sec = sec;
    if (const int32_t error = Write(row, &result.id, &result.errorText)) {
        // The row stays as it is, to be saved again.
        result.kind = SaveResult::Failed;
        result.error = error;
        return result;
    }
    result.kind = SaveResult::Saved;

    // The day is read again; the other rows' edits not saved yet stay as they were: a row of an
    // entry on that entry (with the send state stored), a row never saved at the end. A row
    // whose entry is gone has nothing to put its edit on.
    std::vector<Row> unsaved = keptedits::Take(m_rows, row, [](const Row &r) { return r.HasUnsavedEdits(); });
    // The entry is saved whatever the reading shows: a day read short is only logged.
    QString why;
    if (const int32_t error = Reload(&why))
        qCWarning(lcTimelog, "the day after a save: error %d: %s", error, qPrintable(why));
    keptedits::PutBack(m_rows, std::move(unsaved), [](Row &kept, const Row &stored) { kept.chk = stored.chk; });
    if (m_freeTime)
        AddFreeTime();
    return result;
}

int32_t DayModel::Write(int row, RowId *id, QString *errorText)
{
    if (!IsRow(row))
        return modDBchr::ErrNoEntry;
    Row &r = m_rows[size_t(row)];
    RowId newId = 0;
    const int32_t error = r.id ? modDBchr::UpdateDailyEntry(*r.id, ValuesOf(r), errorText)
                               : modDBchr::AddDailyEntry(m_day, ValuesOf(r), &newId, errorText);
    if (error != 0)
        return error;
    if (!r.id)
        r.id = newId;
    r.mark = Mark::Untouched;
    *id = *r.id;
    return 0;
}

// ---- deleting -------------------------------------------------------------------------------------

int32_t DayModel::Delete(int row, QString *errorText)
{
    if (!IsRow(row))
        return 0;
    if (const auto id = At(row).id)
        if (const int32_t error = modDBchr::DeleteDailyEntry(*id, errorText))
            return error;
    m_rows.erase(m_rows.begin() + row);
    return 0;
}

int32_t DayModel::DeleteDay(QString *errorText)
{
    const int32_t error = modDBchr::DeleteDailyDay(m_day, errorText);
    if (error == 0)
        m_rows.clear();
    return error;
}

int32_t DayModel::DeleteAllDays(QString *errorText)
{
    const int32_t error = modDBchr::DeleteAllDaily(errorText);
    if (error == 0)
        ShowNoDay();
    return error;
}

// ---- sending --------------------------------------------------------------------------------------

std::optional<DayModel::SendState> DayModel::Send(int row, const Tell &tell)
{
    const RowSent sent = SendRow(row, tell);
    if (sent.kind != RowSent::Went || !sent.stored)
        return std::nullopt;
    return sent.state;
}

DayModel::RowSent DayModel::SendRow(int row, const Tell &tell)
{
    if (!IsRow(row))
        return {};
    const Row &r = At(row);
    // What goes out is what the database holds: a row with unsaved edits is saved first.
    if (r.HasUnsavedEdits()) {
        tell(1031, QString());
        return {RowSent::Unsaved};
    }
    if (!r.id || !r.day)
        return {};
    if (const auto refusal = SendRefusal(*r.day, r.start.value_or(0), r.sec.value_or(0), m_clock())) {
        tell(*refusal, QString());
        return {RowSent::NotEnded};
    }
    tell(289, QStringLiteral(" %1...").arg(row));

    // The entry goes as it is stored just before its request: another window may have sent it
    // since the day was read, and what the service has accepted never goes a second time. The
    // rows may be read again while the request waits: r is not used after it.
    const RowId id = *r.id;
    modDBchr::EntryUpload upload;
    const modDBchr::UploadOutcome sent = modDBchr::UploadRow(id, upload, m_send);
    const auto keepState = [&](SendState state) {
        for (int i = 0; i < Rows(); ++i) {
            if (At(i).id != std::optional<RowId>(id))
                continue;
            m_rows[size_t(i)].chk = state;
            if (m_sendState)
                m_sendState(i);
        }
    };
    using Outcome = modDBchr::UploadOutcome;
    switch (sent.kind) {
    case Outcome::NotStored:
    case Outcome::ReadFailed:
    case Outcome::AmountUnread:
        qCWarning(lcTimelog, "the entry to send: error %d: %s", sent.error, qPrintable(sent.description));
        return {RowSent::Unread};
    case Outcome::AlreadyAccepted:
        // Nothing is sent; the rows show what the service holds.
        keepState(SendState::Accepted);
        tell(ui::SendStatusOf(SendState::Accepted), QString());
        return {RowSent::AlreadyAccepted, SendState::Accepted, true};
    default:
        break;
    }
    tell(ui::SendStatusOf(sent.state), QString());
    if (sent.StateLost()) {
        qCWarning(lcTimelog, "the send state of entry %s: error %d: %s", qPrintable(rowtypes::IdText(id)), sent.error,
                  qPrintable(sent.description));
        return {RowSent::Went, sent.state, false};
    }
    keepState(sent.state);
    return {RowSent::Went, sent.state, true};
}

int32_t DayModel::TakeSendStates(std::vector<Row> *dropped, QString *error)
{
    int32_t err = 0;
    ReadAgain(-1, dropped, &err, error);
    return err;
}

ui::DaySendCount DayModel::SendDay(const Tell &tell, const std::function<bool()> &goOn)
{
    ui::DaySendCount count;
    // The entries to send, by id: the rows may be read again while a request waits.
    std::vector<RowId> ids;
    for (int r = 0; r < Rows(); ++r) {
        const RowFacts facts{At(r).id, At(r).chk, At(r).HasUnsavedEdits()};
        if (RowTakenByDaySend(facts))
            ids.push_back(*At(r).id);
        else if (At(r).HasUnsavedEdits() && !At(r).IsSent())
            ++count.unsaved;
    }
    const int32_t day = m_day;
    for (RowId id : ids) {
        if (!goOn() || m_day != day)
            break;
        const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.id == id; });
        if (row == m_rows.end())
            continue;
        // Edited while an earlier entry was under way, the row waits for its save.
        const RowSent sent = SendRow(int(row - m_rows.begin()), tell);
        switch (sent.kind) {
        case RowSent::Unsaved: ++count.unsaved; break;
        case RowSent::NotEnded: ++count.notEnded; break;
        case RowSent::Unread: ++count.unread; break;
        case RowSent::Went: count.Went(sent.state); break;
        case RowSent::NoEntry:
        case RowSent::AlreadyAccepted:
            break;
        }
    }
    return count;
}
