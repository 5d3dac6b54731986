#pragma once
// How a row of a day shows its state, the same in the daily log and the expenses window: the
// picture and colours of its grid row by whether it has a task (an expense: a category) and by
// its send state, and the status-line texts of a send.
#include "base/RowTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace forms {
class FlexGrid;
}

namespace ui {

struct RowLook {
    QString picture;   // picture resource of the row's picture cell
    int32_t fore = 0;  // text colour of the painted cells (red in the low byte)
    int32_t back = 0;  // background colour of the painted cells
};

inline constexpr int32_t kRowBack = 0xF8E8D6;     // the window colour of editable rows
inline constexpr int32_t kSentBack = 0xE0E0E0;    // light grey behind an accepted row
inline constexpr int32_t kSentFore = 0x808080;    // its grey text
inline constexpr int32_t kNewFore = 255;          // red text of a row without a task

// A row without a task (category) yet: "PLUS" in red, whatever its state; else "NORMAL" (not
// sent, and any state the program never writes), "CHECK" in grey on light grey (accepted),
// "RESEND" (to resend), "QUEST" (rejected).
RowLook LookOfRow(bool hasTask, rowtypes::SendState state);

// The status-line text of a send state: string 290 for an accepted row, else 291.
int16_t SendStatusOf(rowtypes::SendState state);
// What a day's send did, counted row by row.
struct DaySendCount {
    int sent = 0;          // rows whose request went, whatever the reply
    int notAccepted = 0;   // of those, the ones the service refused or did not answer
    int notEnded = 0;      // left out: the entry has not ended yet
    int unsaved = 0;       // left out: rows with unsaved edits, new rows given something
                           // included (a saved one would have gone as stored, not as shown);
                           // they go once saved
    int unread = 0;        // left out: the row could not be read (for certain) to be sent

    // A row whose request went, with the send state its reply gave.
    void Went(rowtypes::SendState state)
    {
        ++sent;
        if (state != rowtypes::SendState::Accepted)
            ++notAccepted;
    }
};
// The status line after a day's send: how many rows went (sentId: the caption before the
// number, "Entries sent:" or "Expenses sent:"), how many of them the service refused or left
// unanswered, and each kind of row left out, each with its number; "There is nothing to send on
// this day." when nothing went and nothing was left out.
QString DaySendText(int16_t sentId, const DaySendCount &count);

// What the grid shows of a row's state.
struct RowState {
    bool hasTask = false;
    rowtypes::SendState sendState = rowtypes::SendState::NotSent;
};

// Where a window's grid shows the look: the picture's column and its alignment in the cell
// (forms::FlexGrid's alignments; 1 is left centre, the grid's own), and the first column whose
// colours follow the row's state. Columns of no width (10 twips or less) keep their colours.
struct RowPainting {
    int pictureCol = 0;
    int pictureAlignment = 1;
    int firstColouredCol = 0;
};

// Paints the row (every row for -1) by its state; a row the grid does not hold, or that
// stateOf answers nullopt for (no row of the model), is left as it is. The grid's current row
// and column stay.
void PaintRows(forms::FlexGrid &grid, int row, const RowPainting &how,
               const std::function<std::optional<RowState>(int row)> &stateOf);

} // namespace ui
