// The designed pauses of long work and the dates of the day lists.
#include "base/modMain.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace modMain {

namespace {

// The short date form of the locale, with a two-digit year widened to four digits: a date
// text is read back into a date, and "05" would not tell 1905 from 2005.
QString ShortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

PauseLength g_pauseLength;

} // namespace

void SetPauseLength(const PauseLength &length)
{
    g_pauseLength = length;
}

std::chrono::steady_clock::time_point PauseEnd(double secs)
{
    using clock = std::chrono::steady_clock;
    using std::chrono::seconds;
    const auto now = clock::now();
    if (g_pauseLength.off || !(secs >= 0))
        return now;
    if (g_pauseLength.msPerSecond && *g_pauseLength.msPerSecond >= 0)
        return now + std::chrono::milliseconds(static_cast<long long>(std::min(secs, 86400.0) * *g_pauseLength.msPerSecond));
    // The pause ends at the first whole-second tick after which more than secs ticks have
    // passed since the call.
    const auto startTick = std::chrono::floor<seconds>(now);
    const auto ticks = static_cast<long long>(std::floor(std::min(secs, 86400.0))) + 1;
    return startTick + seconds(ticks);
}

void WaitSecs(double secs)
{
    using clock = std::chrono::steady_clock;
    const auto until = PauseEnd(secs);
    while (clock::now() < until)
        std::this_thread::sleep_until(until);
}

// ---- dates in lists ---------------------------------------------------------------------

QString ShortDateText(const QDate &date)
{
    const QLocale locale;
    return locale.toString(date, ShortDateFormat(locale));
}

QDate ShortDateToDate(const QString &text)
{
    const QLocale locale;
    return locale.toDate(text.trimmed(), ShortDateFormat(locale));
}

int16_t OverlapRule(double start, double end, std::vector<TimeSpan> others)
{
    if (others.empty())
        return -1;
    std::stable_sort(others.begin(), others.end(), [](const TimeSpan &x, const TimeSpan &y) { return x.start < y.start; });

    // A single instant (a timer starting now) overlaps an entry only when it lies inside it:
    // the moment an entry ends is free, as for a span that starts there.
    const bool instant = start == end;
    int16_t rule = 0;
    for (const TimeSpan &o : others) {
        const double s = o.start;
        const double e = o.end;
        if (s <= start && start < e)
            rule = 1;
        else if (instant)
            continue;
        else if (s < end && end <= e)
            rule = 2;
        else if (start <= s && end >= e)
            rule = 3;
        else if (start >= s && end <= e)
            rule = 4;
        if (rule != 0)
            break;
    }
    return rule;
}

} // namespace modMain
