#pragma once
// The types the rows of the store and of the windows' models share (namespace rowtypes): the id
// of a stored row and its one text form, and the send state of an entry or an expense.
//
// Ids are stored as Doubles and are whole numbers; a row's id, its task, project and category
// are RowIds in every layer. Wherever an id becomes text (a request to the service, a node's
// tag, a log line) it goes through IdText, and text becomes an id only through IdFromText.
#include <QString>
#include <cstdint>
#include <optional>

namespace rowtypes {

using RowId = double;

// The largest whole number a RowId holds exactly (2^53): ids up to it read back as written.
inline constexpr RowId kLargestId = 9007199254740992.0;

// An id as plain decimal digits, a minus first when negative, no grouping and no exponent
// ("31", "4000000000", "-1"). The whole part of an id that is not whole ("12" for 12.9); "0"
// for a value that is no number.
QString IdText(RowId id);

// The id a text holds: blanks around it, an optional minus, then one to sixteen digits whose
// value stays within kLargestId. std::nullopt for anything else (an empty text, "12.5", "1e3",
// "x", a number too large to be held exactly).
std::optional<RowId> IdFromText(const QString &text);

// The send state of an entry or an expense, as the store keeps it in cChk.
enum class SendState : int16_t {
    NotSent = 0,
    Accepted = 1,
    Resend = 2,
    Rejected = 3,
};

// The state a stored cChk number holds. A number the program never writes (an old or a foreign
// row) is kept as it is, so that it is written back unchanged; IsKnown tells it apart.
inline constexpr SendState SendStateFromStored(int16_t stored) { return static_cast<SendState>(stored); }
// The stored number of a state.
inline constexpr int16_t Stored(SendState state) { return static_cast<int16_t>(state); }
// One of the four states the program writes.
inline constexpr bool IsKnown(SendState state) { return Stored(state) >= 0 && Stored(state) <= 3; }

} // namespace rowtypes
