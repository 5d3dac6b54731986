/*
 * Turns the window's From/To list picks into a date check and day ranges, keeps only the entries
 * ended by a given moment, and sorts upload outcomes into those that stop a kind; the functions
 * share no state and need no order of calls.
 */
#include "sync/SynchRules.h"

#include "base/ServiceRequests.h"

#include <algorithm>

namespace synchrules {

// Example: picking item 3 while the partner shows 0 gives 3; picking 3 while it shows 5 keeps 5.
int PartnerIndex(int pickedIndex, int partnerIndex)
{
    if (pickedIndex < 0)
        return partnerIndex;
    if (pickedIndex == 0)
        return 0;
    if (partnerIndex == 0)
        return pickedIndex;
    return partnerIndex;
}

bool PairWrong(const PairChoice &pair)
{
    // Index 0 ("<ALL>") or no pick names no days, so its keys are not compared.
    if (pair.fromIndex <= 0)
        return false;
    return pair.toKey < pair.fromKey;
}

bool DatesWrong(const PairChoice &time, bool skipTime, const PairChoice &exp, bool skipExp)
{
    if (!skipTime && PairWrong(time))
        return true;
    return !skipExp && PairWrong(exp);
}

modDBchr::DayRange RangeOf(const PairChoice &pair)
{
    // For "<ALL>" or no pick the range stays as default-constructed; only a day pick clears all
    // and sets both keys.
    modDBchr::DayRange r;
    if (pair.fromIndex <= 0)
        return r;
    r.all = false;
    r.from = pair.fromKey;
    r.to = pair.toKey;
    return r;
}

std::vector<modDBchr::DailyEntry> FinishedEntries(std::vector<modDBchr::DailyEntry> entries, const QDateTime &now)
{
    // Erase-remove keeps the remaining entries in their original order.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const modDBchr::DailyEntry &e) {
                                     return !modHttp::EntryFinished(e.cDate, e.cStarttime, e.cSec, now);
                                 }),
                  entries.end());
    return entries;
}

bool StopsKind(modDBchr::UploadOutcome::Kind kind)
{
    return kind == modDBchr::UploadOutcome::Refused || kind == modDBchr::UploadOutcome::NoAnswer;
}

} // namespace synchrules
