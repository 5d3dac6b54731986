/*
 * Widget-free checks behind the daily log window: each function takes plain values (flags, day
 * keys, seconds after midnight, typed text) and returns a verdict or std::nullopt.
 * RowTakenByDaySend builds on RowSendable, so a day send takes only rows a single send would also
 * take.
 */
#include "timelog/DailyRules.h"

#include "base/ServiceRequests.h"
#include "base/modMain.h"
#include "timelog/TimelogLog.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace dailyrules {

bool RecordingConflict(bool timerRunning, const QDateTime &timerStart, int32_t shownDay, double start, double end)
{
    if (!timerRunning || !timerStart.isValid())
        return false;
    const std::optional<QDate> day = modMain::LongToDate(shownDay);
    if (!day) {
        // No day shown: nothing on it can meet the recording.
        qCWarning(lcTimelog, "no recording check for the day key %d", int(shownDay));
        return false;
    }
    const QDateTime midnight(*day, QTime(0, 0));
    // Negative or past 86400 when the timer started on another day; the comparison holds either
    // way. Example: timer at 09:00 gives 32400, and an entry 08:00–09:00 (28800–32400) has max
    // 32400, not above it, so it passes.
    const qint64 timerSecs = midnight.secsTo(timerStart);
    // An instant exactly at the timer's start conflicts, because of >=.
    if (start == end)
        return start >= double(timerSecs);
    return std::max(start, end) > double(timerSecs);
}

std::optional<int16_t> SendRefusal(int32_t entryDay, double start, double sec, const QDateTime &now)
{
    if (!modHttp::EntryFinished(entryDay, start, sec, now))
        return int16_t(256);
    return std::nullopt;
}

bool RowSendable(const RowFacts &row)
{
    return row.id.has_value() && !row.unsaved;
}

bool RowTakenByDaySend(const RowFacts &row)
{
    return RowSendable(row) && row.chk != SendState::Accepted;
}

namespace {

std::optional<double> WholeNumber(const QString &text, bool emptyIsZero)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? std::optional<double>(0) : std::nullopt;
    // At most 15 digits keeps the value exact in a double; signs, spaces inside and decimals fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

} // namespace

std::optional<double> DurationOf(const QString &hours, const QString &minutes, const QString &seconds)
{
    const auto h = WholeNumber(hours, true);
    const auto m = WholeNumber(minutes, true);
    const auto s = WholeNumber(seconds, true);
    if (!h || !m || !s)
        return std::nullopt;
    // Example: "1", "30", "" gives 3600 + 1800 + 0 = 5400.
    return *h * 3600 + *m * 60 + *s;
}

std::optional<double> TimeOfDay(const QString &text)
{
    static const QRegularExpression rx(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?\\s*$"));
    const auto m = rx.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    // The seconds group is optional: "7:5" matches and gives 25200 + 300 = 25500.
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return double(h * 3600 + mi * 60 + s);
}

} // namespace dailyrules
