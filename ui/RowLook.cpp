/*
 * Turns whether a row has a task and its send state into a picture and two colours, and paints
 * grid rows with them. It also gives the status string id of a send state and builds the status
 * line from a day's send counts. PaintRows asks stateOf about each row in its range, takes that
 * row's look from LookOfRow, and writes the picture and colours cell by cell.
 */
#include "ui/RowLook.h"

#include "base/modMain.h"
#include "platform/forms/FlexGrid.h"
#include "resources/Pictures.h"

#include <QStringList>

namespace ui {

RowLook LookOfRow(bool hasTask, rowtypes::SendState state)
{
    using rowtypes::SendState;
    // The task test comes before the send state, so a row without a task shows PLUS even when it
    // was sent.
    if (!hasTask)
        return {QStringLiteral("PLUS"), kNewFore, kRowBack};
    switch (state) {
    case SendState::Accepted:
        return {QStringLiteral("CHECK"), kSentFore, kSentBack};
    case SendState::Resend:
        // A fore colour of 0 is black text.
        return {QStringLiteral("RESEND"), 0, kRowBack};
    case SendState::Rejected:
        return {QStringLiteral("QUEST"), 0, kRowBack};
    default:
        return {QStringLiteral("NORMAL"), 0, kRowBack};
    }
}

int16_t SendStatusOf(rowtypes::SendState state)
{
    return state == rowtypes::SendState::Accepted ? 290 : 291;
}

QString DaySendText(int16_t sentId, const DaySendCount &count)
{
    // notAccepted is not tested: Went counts it only along with sent, so it is 0 whenever sent is
    // 0.
    if (count.sent == 0 && count.notEnded == 0 && count.unsaved == 0 && count.unread == 0)
        return modMain::GetLangString(330, true);
    // Each kind with its number after it: the whole day fits the status line in every language.
    QStringList told;
    // A count of 0 adds no part; for example sent 3 and notAccepted 1 give the sentId text and 3,
    // then ". ", then string 1988 and 1.
    const auto part = [&](int rows, int16_t id) {
        if (rows > 0)
            told << modMain::GetLangString(id, true) + u' ' + QString::number(rows);
    };
    part(count.sent, sentId);
    part(count.notAccepted, 1988);
    part(count.notEnded, 1989);
    part(count.unread, 1990);
    part(count.unsaved, 1991);
    return told.join(QStringLiteral(". "));
}

void PaintRows(forms::FlexGrid &grid, int row, const RowPainting &how,
               const std::function<std::optional<RowState>(int row)> &stateOf)
{
    const int first = row < 0 ? 0 : row;
    // For -1 every row is painted. A row past the end makes last smaller than first, so nothing is
    // painted: row 7 of a 5-row grid gives first 7 and last 4.
    const int last = row < 0 ? grid.Rows() - 1 : std::min(row, grid.Rows() - 1);
    for (int r = first; r <= last; ++r) {
        const std::optional<RowState> state = stateOf(r);
        if (!state)
            continue;
        const RowLook look = LookOfRow(state->hasTask, state->sendState);
        grid.SetCellPictureAt(r, how.pictureCol, res::Picture(look.picture));
        grid.SetCellPictureAlignmentAt(r, how.pictureCol, how.pictureAlignment);
        for (int c = how.firstColouredCol; c < grid.Cols(); ++c) {
            // Hidden columns keep their own colours.
            if (grid.ColWidth(c) <= 10)
                continue;
            grid.SetCellForeColorAt(r, c, look.fore);
            grid.SetCellBackColorAt(r, c, look.back);
        }
    }
}

} // namespace ui
