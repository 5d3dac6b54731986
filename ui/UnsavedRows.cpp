/*
 * Saves edited rows across a grid reload. Take copies the rows marked changed, the grid is read
 * again, and then PutBack writes each saved row onto the row with the same id, or onto a new last
 * row when it has no id.
 */
#include "ui/UnsavedRows.h"

#include "platform/forms/FlexGrid.h"

namespace unsavedrows {

std::vector<QStringList> Take(const forms::FlexGrid &grid, int changedCol, int skip)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        // Only the exact text "True" counts as changed. The skipped row is the one just saved, so
        // its newly read stored values stay.
        if (r == skip || grid.TextMatrix(r, changedCol) != QLatin1String("True"))
            continue;
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        rows.push_back(cells);
    }
    return rows;
}

void PutBack(forms::FlexGrid &grid, const std::vector<QStringList> &rows, int idCol, int stateCol)
{
    for (const QStringList &cells : rows) {
        // Ids are compared trimmed, and the first row with that id takes the edits.
        const QString id = cells.value(idCol).trimmed();
        int at = -1;
        if (!id.isEmpty()) {
            for (int r = 0; r < grid.Rows() && at < 0; ++r)
                if (grid.TextMatrix(r, idCol).trimmed() == id)
                    at = r;
            if (at < 0)
                continue;
        } else {
            // A row never saved gets a new row at the end, which grows the grid by one.
            at = grid.Rows();
            grid.SetRows(at + 1);
        }
        // Only cells present in both the saved row and the grid are written.
        for (int c = 0; c < cells.size() && c < grid.Cols(); ++c)
            if (c != stateCol)
                grid.SetTextMatrix(at, c, cells[c]);
    }
}

} // namespace unsavedrows
