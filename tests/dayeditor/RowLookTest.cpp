// How a row of a day shows its state, shared by the daily log and the expenses window: the
// picture and colours by task and send state, the status text of a send, and the painting into
// a grid (the window's picture column and alignment, the columns that take the colours, the rows
// the model holds).
#include "platform/forms/FlexGrid.h"
#include "resources/Pictures.h"
#include "ui/RowLook.h"

#include <QImage>
#include <gtest/gtest.h>

using rowtypes::SendState;

namespace {

bool SamePicture(const QPixmap &a, const QPixmap &b)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(RowLook, RowsLookAsTheirTaskAndSendStateSay)
{
    const struct {
        bool task;
        int16_t state;   // as stored
        const char *picture;
        int fore;
        int back;
    } cases[] = {
        {false, 1, "PLUS", 255, 0xF8E8D6},   // no task wins over any state
        {false, 0, "PLUS", 255, 0xF8E8D6},
        {true, 0, "NORMAL", 0, 0xF8E8D6},
        {true, 1, "CHECK", 0x808080, 0xE0E0E0},
        {true, 2, "RESEND", 0, 0xF8E8D6},
        {true, 3, "QUEST", 0, 0xF8E8D6},
        {true, 7, "NORMAL", 0, 0xF8E8D6},
    };
    for (const auto &c : cases) {
        const ui::RowLook look = ui::LookOfRow(c.task, rowtypes::SendStateFromStored(c.state));
        EXPECT_EQ(look.picture, QString::fromLatin1(c.picture)) << c.task << "/" << c.state;
        EXPECT_EQ(look.fore, c.fore);
        EXPECT_EQ(look.back, c.back);
    }
}

// The status line after a send: only an accepted row says so.
TEST(RowLook, OnlyAnAcceptedSendHasTheSentStatus)
{
    const struct {
        SendState state;
        int16_t status;
    } cases[] = {
        {SendState::Accepted, 290},
        {SendState::Rejected, 291},
        {SendState::Resend, 291},
        {SendState::NotSent, 291},
        {rowtypes::SendStateFromStored(7), 291},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::SendStatusOf(c.state), c.status) << rowtypes::Stored(c.state);
}

// A grid laid out as the windows lay theirs: a picture column, a placeholder of no width and two
// shown columns. Three rows, of which the model holds two.
class RowPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetCols(4);
        grid.SetRows(3);
        grid.SetColWidth(0, 300);
        grid.SetColWidth(1, 0);
        grid.SetColWidth(2, 1400);
        grid.SetColWidth(3, 1000);
        grid.SetCellBackColorAt(2, 2, 0x123456);
    }
    std::optional<ui::RowState> StateOf(int row) const
    {
        if (row == 0)
            return ui::RowState{true, SendState::Accepted};
        if (row == 1)
            return ui::RowState{false, SendState::NotSent};
        return std::nullopt;
    }
    void Paint(int row, const ui::RowPainting &how)
    {
        ui::PaintRows(grid, row, how, [this](int r) { return StateOf(r); });
    }

    forms::FlexGrid grid;
};

TEST_F(RowPaint, EveryRowTheModelHoldsTakesItsLookInTheShownColumns)
{
    grid.SetRow(1);
    grid.SetCol(3);
    const int untouched = grid.CellBackColorAt(0, 1);
    Paint(-1, {0, forms::FlexGrid::AlignCenterCenter, 0});
    EXPECT_TRUE(SamePicture(grid.CellPictureAt(0, 0), res::Picture(QStringLiteral("CHECK"))));
    EXPECT_TRUE(SamePicture(grid.CellPictureAt(1, 0), res::Picture(QStringLiteral("PLUS"))));
    EXPECT_TRUE(grid.CellPictureAt(2, 0).isNull()) << "a row the model does not hold";
    EXPECT_EQ(grid.CellPictureAlignmentAt(0, 0), forms::FlexGrid::AlignCenterCenter);
    for (int c : {0, 2, 3}) {
        EXPECT_EQ(grid.CellBackColorAt(0, c), 0xE0E0E0) << c;
        EXPECT_EQ(grid.CellForeColorAt(0, c), 0x808080) << c;
        EXPECT_EQ(grid.CellBackColorAt(1, c), 0xF8E8D6) << c;
        EXPECT_EQ(grid.CellForeColorAt(1, c), 255) << c;
    }
    EXPECT_EQ(grid.CellBackColorAt(0, 1), untouched) << "a column of no width keeps its colours";
    EXPECT_EQ(grid.CellBackColorAt(2, 2), 0x123456);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 3);
}

TEST_F(RowPaint, OneRowIsPaintedAloneFromTheWindowsFirstColouredColumn)
{
    const int gridBack = grid.CellBackColorAt(0, 0);
    Paint(1, {0, forms::FlexGrid::AlignLeftCenter, 1});
    EXPECT_TRUE(grid.CellPictureAt(0, 0).isNull());
    EXPECT_TRUE(SamePicture(grid.CellPictureAt(1, 0), res::Picture(QStringLiteral("PLUS"))));
    EXPECT_EQ(grid.CellPictureAlignmentAt(1, 0), forms::FlexGrid::AlignLeftCenter);
    EXPECT_EQ(grid.CellBackColorAt(1, 0), gridBack) << "the picture cell keeps the grid's colours";
    EXPECT_EQ(grid.CellForeColorAt(1, 2), 255);
    EXPECT_EQ(grid.CellBackColorAt(0, 2), gridBack);
    // A row past the grid's end paints nothing.
    Paint(5, {0, forms::FlexGrid::AlignLeftCenter, 1});
    EXPECT_EQ(grid.Rows(), 3);
}
