#pragma once
// A day window reads its day again after a save, after another window sent its rows and after the
// timers saved an entry; the rows edited and not saved yet must outlive that reading. The day
// models keep them with these steps around their reload.
#include <algorithm>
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

// Puts one kept row back onto the rows read again: a row of a stored entry onto that entry (the
// store's own facts of it, such as its send state, copied onto the kept row first by
// storeOwn(kept, stored)), a row never saved at the end. Its place, or -1 for a row whose entry
// is gone: it has nothing to put its edit on.
template <class Row, class StoreOwn>
int PutBackOne(std::vector<Row> &rows, Row kept, StoreOwn storeOwn)
{
    if (!kept.id) {
        rows.push_back(std::move(kept));
        return int(rows.size()) - 1;
    }
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const Row &s) { return s.id == kept.id; });
    if (same == rows.end())
        return -1;
    storeOwn(kept, *same);
    *same = std::move(kept);
    return int(same - rows.begin());
}

// Puts every kept row back (PutBackOne).
template <class Row, class StoreOwn>
void PutBack(std::vector<Row> &rows, std::vector<Row> kept, StoreOwn storeOwn)
{
    for (Row &k : kept)
        PutBackOne(rows, std::move(k), storeOwn);
}

// PutBack after the day changed elsewhere (another window sent rows of it): a kept row whose
// stored row the service has accepted meanwhile (accepted(stored)) can no longer be changed, so
// it shows what is stored and its edit is dropped. The dropped rows, as the person left them, to
// tell which they were. With places, each kept row's place among the rows after it (a dropped
// row's is its stored row's; -1 for a row whose entry is gone), in the order they were kept.
template <class Row, class StoreOwn, class Accepted>
std::vector<Row> PutBackOpen(std::vector<Row> &rows, std::vector<Row> kept, StoreOwn storeOwn, Accepted accepted,
                             std::vector<int> *places = nullptr)
{
    std::vector<Row> dropped;
    for (Row &k : kept) {
        const auto same = k.id ? std::find_if(rows.begin(), rows.end(), [&](const Row &s) { return s.id == k.id; })
                               : rows.end();
        int at = -1;
        if (same != rows.end() && accepted(*same)) {
            at = int(same - rows.begin());
            dropped.push_back(std::move(k));
        } else {
            at = PutBackOne(rows, std::move(k), storeOwn);
        }
        if (places)
            places->push_back(at);
    }
    return dropped;
}

} // namespace keptedits
