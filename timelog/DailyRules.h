#pragma once
// The daily log window's rules, without widgets: when an entry conflicts with the running
// timer, when an entry may be sent and what a reply makes of its send state,
// and which rows a send takes.
#include "base/RowTypes.h"
#include "base/ServiceRequests.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace dailyrules {

// The grid's columns: the shown ones. The model holds every field of a row; the columns in
// between (1, 3 to 13) stay as empty placeholders of no width, so that the shown columns keep
// their places (the window map and the scripts name cells by them).
enum Column : int { ColPicture = 0, ColName = 2, ColStartText = 14, ColEndText = 15, ColCount = 16 };

using rowtypes::RowId;
using rowtypes::SendState;

// Whether an entry of the shown day from start to end (seconds after its midnight; an end past
// 24:00 lies on the next day) conflicts with the running timer: a timer runs and the entry
// reaches past the moment it started, on whatever day that was (the running segment becomes an
// entry from that moment on). An entry that ends exactly at the timer's start touches it and
// passes; an instant (start = end) conflicts from the timer's start on.
bool RecordingConflict(bool timerRunning, const QDateTime &timerStart, int32_t shownDay, double start, double end);

// Why an entry may not be sent now: std::nullopt when it may; else the status string (256) for
// an entry of a later day, or of today ending after the current minute.
std::optional<int16_t> SendRefusal(int32_t entryDay, double start, double sec, const QDateTime &now);

// What the send rules know of a row.
struct RowFacts {
    std::optional<RowId> id;         // the stored entry; none for free time or a new row
    std::optional<SendState> chk;    // none for a row that holds no entry
    bool unsaved = false;            // edited, with a task, and not saved
};
// A day send takes a row that has an entry id, is not accepted yet and has no unsaved edits.
bool RowTakenByDaySend(const RowFacts &row);
// A single send takes any saved row without unsaved edits.
bool RowSendable(const RowFacts &row);

// A duration from the hours, minutes and seconds boxes (empty reads as 0); std::nullopt when a
// box holds something that is not a whole number of 0 or more.
std::optional<double> DurationOf(const QString &hours, const QString &minutes, const QString &seconds);

// A time of day typed as h:mm or h:mm:ss (0..23, 0..59, 0..59), in seconds; std::nullopt when
// the text is no such time.
std::optional<double> TimeOfDay(const QString &text);

} // namespace dailyrules
