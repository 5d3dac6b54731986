#pragma once
// The designed pauses, the dates of the day lists and the span of an entry (namespace modMain).
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class QDate;

namespace modMain {

// How long the designed pauses last: as designed unless the program's start asks otherwise
// (tests and benchmarks that want them gone or only shorter). With off a pause ends at once;
// with msPerSecond each second of a pause lasts that many milliseconds.
struct PauseLength {
    bool off = false;
    std::optional<int> msPerSecond;
};
void SetPauseLength(const PauseLength &length);

// Returns once more than secs whole-second ticks of the clock have passed since the call
// (between secs and secs + 1 seconds), without letting the event loop run: what was painted
// stays as it is. The pause length set (SetPauseLength) may end it at once or shorten it.
void WaitSecs(double secs);
// The moment a pause of secs that starts now ends, by the rules of WaitSecs.
std::chrono::steady_clock::time_point PauseEnd(double secs);

// A date as the day lists and the day captions show it: the locale's short date form, with
// the year always written with four digits. ShortDateToDate reads such a text back (an
// invalid date when it cannot).
QString ShortDateText(const QDate &date);
QDate ShortDateToDate(const QString &text);

// The span of a recorded entry in seconds after midnight of the day a check is about: an entry
// of an earlier day that ran past midnight starts below 0, one of the next day at 86400 or
// later. day is the day key the entry is stored on.
struct TimeSpan {
    double start = 0;
    double end = 0;
    int32_t day = 0;
};

// Checks the span start..end (seconds after midnight of the day asked about; an end past 24:00
// lies on the next day) against the other entries' spans. Returns -1 when there is no other
// entry, 0 when nothing overlaps, else the rule that matched first, the entries taken in start
// order: 1 the start lies inside an entry, 2 the end does, 3 the span covers an entry, 4 the
// span lies inside one. Spans that only touch at an end do not overlap; an instant
// (start = end) overlaps only an entry it lies inside, from its start up to, not including, its
// end (rule 1).
int16_t OverlapRule(double start, double end, std::vector<TimeSpan> others);

} // namespace modMain
