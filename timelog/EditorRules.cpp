/*
 * Widget-free rules for the daily log editor. ConflictingRow checks a time against the day's rows
 * first and then against the outside spans. RowSpanSeconds builds on EndOnNextDay and SpanSeconds.
 * The remaining functions turn box texts, mouse positions and send states into digits, row indexes
 * and status-text numbers. No state is shared, and each function reads only its arguments.
 */
#include "timelog/EditorRules.h"

#include "timelog/DailyRules.h"

#include <cmath>

namespace editorrules {

namespace {

// Seconds in one day, added to carry a time or an end past midnight.
constexpr double kDay = 86400;

} // namespace

int ConflictingRow(const std::vector<RowTimes> &rows, int openRow, double t, bool isEnd,
                   const std::vector<std::pair<double, double>> &outside)
{
    // The interval is half-open toward the side being set. For a row 08:00–09:00 (28800–32400), t
    // = 32400 is inside as an end but not as a start.
    const auto inside = [&](double start, double end) { return isEnd ? (start < t && t <= end) : (start <= t && t < end); };
    for (int i = 0; i < int(rows.size()); ++i) {
        const RowTimes &r = rows[size_t(i)];
        if (i == openRow || !r.hasTask)
            continue;
        const auto start = r.start;
        auto end = r.end;
        if (!start || !end)
            continue;
        // end is a local copy, so the row keeps its text value. For a row from 23:00 to 01:00, the
        // end becomes 3600 + 86400 = 90000.
        if (*end < *start)
            *end += kDay;
        if (inside(*start, *end))
            return i;
    }
    // Outside spans are checked only when no row matched, so a row index wins over an outside one.
    for (size_t k = 0; k < outside.size(); ++k)
        if (inside(outside[k].first, outside[k].second))
            return int(rows.size() + k);
    return -1;
}

bool EndOnNextDay(std::optional<double> start, std::optional<double> sec)
{
    return start && sec && *sec > 0 && *start + *sec >= kDay;
}

std::optional<double> SpanSeconds(const QString &startText, const QString &endText, bool endOnNextDay)
{
    const auto start = dailyrules::TimeOfDay(startText);
    const auto end = dailyrules::TimeOfDay(endText);
    if (!start || !end)
        return std::nullopt;
    if (endOnNextDay && *end < *start)
        return *end + kDay - *start;
    return *end - *start;
}

std::optional<double> RowSpanSeconds(const QString &startText, const QString &endText, std::optional<double> start,
                                     std::optional<double> sec)
{
    const auto span = SpanSeconds(startText, endText, EndOnNextDay(start, sec));
    if (!span)
        return std::nullopt;
    // For start 28800 and sec 90000, EndOnNextDay is true. 08:00–09:00 gives a span of 3600,
    // floor(90000 / 86400) = 1 day is added, and the result is 90000.
    const double wholeDays = sec && *sec > 0 ? std::floor(*sec / kDay) : 0;
    return *span + wholeDays * kDay;
}

std::pair<int, int> DurationDigits(const QString &boxText)
{
    // Only ASCII 0–9 count; any other character gives -1.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; };
    if (boxText.isEmpty())
        return {-1, -1};
    if (boxText.size() == 1)
        return {0, digit(boxText.at(0))};
    return {digit(boxText.front()), digit(boxText.back())};
}

bool SavableAfterEdit(const std::optional<rowtypes::RowId> &projectId)
{
    return projectId.has_value();
}

int RowAt(double y, int rowHeight, int topRow, int rows)
{
    if (rowHeight <= 0 || y < 0)
        return -1;
    // For y = 700, rowHeight 240 and topRow 3, int(2.91) + 3 = 5. A y of zero or more truncates
    // like floor.
    const int row = int(y / rowHeight) + topRow;
    return row < rows ? row : -1;
}

int16_t RowTipOf(const std::optional<rowtypes::SendState> &chk, bool hasId)
{
    using rowtypes::SendState;
    if (!chk)
        return hasId ? 249 : 250;
    switch (*chk) {
    case SendState::NotSent: return 249;
    case SendState::Accepted: return 251;
    case SendState::Resend: return 252;
    case SendState::Rejected: return 253;
    }
    // Reached only for a state value outside the four cases above.
    return 0;
}

} // namespace editorrules
