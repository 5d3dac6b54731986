#pragma once
// The synchronisation window's rules, without widgets: the From/To pairs of days, which rows a
// bulk upload takes, and what one reply makes of a row and of the rest of its kind.
#include "store/modDBchr.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace synchrules {

// ---- the date lists: item 0 is "<ALL>", every other item a day (item data its day key) -------

// The partner list's index after the person picked pickedIndex in one list of a pair: "<ALL>"
// (0) in one list puts the other on "<ALL>" as well; a day picked while the partner shows
// "<ALL>" puts the partner on the same item; otherwise the partner stays (the days are not
// ordered here). A negative index (nothing picked) changes nothing.
int PartnerIndex(int pickedIndex, int partnerIndex);

// One pair's choice: fromIndex the From list's index with the day keys of both selections.
struct PairChoice {
    int fromIndex = 0;
    int32_t fromKey = 0;
    int32_t toKey = 0;
};

// A pair is wrong when it names days and its To day lies before its From day.
bool PairWrong(const PairChoice &pair);
// The check before sending: true ("stop") when the time-log pair is wrong, or else the
// expense pair; a pair whose kind is skipped is not looked at (its range does not matter).
bool DatesWrong(const PairChoice &time, bool skipTime, const PairChoice &exp, bool skipExp);

// The days a pair chooses.
modDBchr::DayRange RangeOf(const PairChoice &pair);

// ---- what a bulk upload sends ----------------------------------------------------------------

// The entries a bulk upload takes from those not yet accepted: only those that have ended by
// now (none of a later day, none of today ending after the current minute).
std::vector<modDBchr::DailyEntry> FinishedEntries(std::vector<modDBchr::DailyEntry> entries, const QDateTime &now);

// How the bulk upload sends a row: a reply about the account or the request as a whole (codes
// 1..4) leaves the row's state as it was.
inline constexpr modDBchr::OnRefusal kOnRefusal = modDBchr::OnRefusal::KeepState;
// Whether what one row's upload came to stops its kind: a reply about the account or the request
// as a whole (codes 1..4), and no reply, a time-out or a web page (100 and above; the row is left
// to resend, since it is not known whether the service took it): a broken connection costs one
// attempt per kind, not one per row. An accepted, rejected or negative reply lets the next go.
bool StopsKind(modDBchr::UploadOutcome::Kind kind);

} // namespace synchrules
