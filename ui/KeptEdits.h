#pragma once
// A day window reads its day again after a save, after another window sent its rows and after the
// timers saved an entry; the rows edited and not saved yet must outlive that reading, and a row
// of a stored entry is found again by its id. The day models keep them with these steps around
// their reload.
#include "base/RowTypes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace keptedits {

// The rows edited and not saved, other than the one being saved (except; -1 for none).
template <class Row, class Unsaved>
std::vector<Row> Take(const std::vector<Row> &rows, int except, Unsaved unsaved)
{
    std::vector<Row> kept;
    for (int i = 0; i < int(rows.size()); ++i)
        if (i != except && unsaved(rows[size_t(i)]))
            kept.push_back(rows[size_t(i)]);
    return kept;
}

// Puts the kept rows back onto the rows read again: a row of a stored entry onto that entry (the
// store's own facts of it, such as its send state, copied onto the kept row first by
// storeOwn(kept, stored)), a row never saved at the end. A row whose entry is gone has nothing
// to put its edit on.
template <class Row, class StoreOwn>
void PutBack(std::vector<Row> &rows, std::vector<Row> kept, StoreOwn storeOwn)
{
    for (Row &k : kept) {
        if (!k.id) {
            rows.push_back(k);
            continue;
        }
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const Row &s) { return s.id == k.id; });
        if (same == rows.end())
            continue;
        storeOwn(k, *same);
        *same = k;
    }
}

// PutBack after another window sent rows of the day: a kept row whose stored row the service
// has accepted meanwhile (accepted(stored)) can no longer be changed, so it shows what is stored
// and its edit is dropped. The dropped rows, as the person left them, to tell which they were.
template <class Row, class StoreOwn, class Accepted>
std::vector<Row> PutBackOpen(std::vector<Row> &rows, std::vector<Row> kept, StoreOwn storeOwn, Accepted accepted)
{
    std::vector<Row> dropped;
    std::vector<Row> open;
    for (Row &k : kept) {
        const auto same = k.id ? std::find_if(rows.begin(), rows.end(), [&](const Row &s) { return s.id == k.id; })
                               : rows.end();
        if (same != rows.end() && accepted(*same))
            dropped.push_back(std::move(k));
        else
            open.push_back(std::move(k));
    }
    PutBack(rows, std::move(open), storeOwn);
    return dropped;
}

// The row of a day's model (the daily log's or the expenses') that holds the stored entry, -1
// when none does or no id is given: a row found again after the day was read anew.
template <typename Day>
int RowOfStored(const Day &day, std::optional<rowtypes::RowId> id)
{
    for (int r = 0; id && r < day.Rows(); ++r)
        if (day.At(r).id == id)
            return r;
    return -1;
}

} // namespace keptedits
