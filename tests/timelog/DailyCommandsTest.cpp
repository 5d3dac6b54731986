// The daily log window's commands through its real buttons, menus and keys, headless: the
// enabled state of each command in each row state, the new entry, deleting an entry, a day and
// every day, the calendar, the previous and next day, the questions before unsaved rows are
// dropped, the help entries, the busy state of the requests, and the captions in the four
// languages.
#include "tests/timelog/DailyFixture.h"

#include "base/RequestGuard.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "options_help/frmHlp.h"
#include "options_help/frmVideo.h"
#include "platform/dao/dao.h"
#include "platform/forms/Forms.h"
#include "resources/Pictures.h"
#include "store/modDBchr.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "timelog/DailyRules.h"
#include "ui/frmCal.h"
#include "timelog/frmDaily.h"
#include "ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace modMain;
using namespace dailyrules;
using dailytest::DailyTest;
using frametest::BoxText;
using frametest::BoxWatcher;

namespace {

// H is the seconds in an hour, since Entry takes its start and length in seconds. For example, 9 *
// H is 32400 and shows as 09:00:00, and 22.5 * H is 81000 and shows as 23:30:00.
constexpr double H = 3600;

// The fixture puts every test offline before it starts and again at teardown, so the send entries
// never carry one test's connection into the next. It also unloads any help or video window a test
// opened before the base teardown runs.
class DailyCommandsTest : public DailyTest {
protected:
    void SetUp() override
    {
        DailyTest::SetUp();
        // IsConnected is the global that the send entries read. Tests that need the online states
        // set it themselves after this.
        IsConnected = false;
    }
    void TearDown() override
    {
        // This runs again here because several tests go online partway through. The next test must
        // still begin offline.
        IsConnected = false;
        frmVideo::Unload();
        frmHlp::Unload();
        DailyTest::TearDown();
    }

    // A menu dropped down and closed again, as the person opens it: its entries take their state.
    static void Drop(QMenu *menu)
    {
        // Tests call this before they read any menu entry's enabled state. Popping the menu up
        // emits its aboutToShow, and only then are the entries expected to carry the current row
        // state.
        menu->popup(QPoint(0, 0));
        menu->hide();
    }
    // Returns the text the grid shows at row r, column c. Columns are the dailyrules constants
    // such as ColStartText, ColEndText and ColName.
    static QString Cell(frmDaily *w, int r, int c) { return w->lstLog->TextMatrix(r, c); }
    // Triggers the free-time entry only when its check state differs from the one wanted. Calling
    // this twice with the same value therefore leaves it as it is, instead of flipping it back.
    static void ShowFreeTime(frmDaily *w, bool on)
    {
        if (w->mnuLogs_FreeBusy->isChecked() != on)
            w->mnuLogs_FreeBusy->trigger();
    }
    // Returns the main window's status bar text, trimmed so that padding around it does not fail
    // the comparison with the string table text.
    static QString Status() { return frmMain::Get()->lblMsg->Caption().trimmed(); }
    // Turns a day key into the text that the day list and the day label show: key to date, then
    // date to short date text.
    static QString DayText(int32_t key) { return ShortDateText(LongToDate(key).value()); }
    // Returns the day list's keys in list order as decimal strings, so a whole list can be
    // compared with one QStringList.
    static QStringList Days(frmDaily *w)
    {
        QStringList out;
        for (int i = 0; i < w->cmbDays->ListCount(); ++i)
            out << QString::number(w->cmbDays->ItemData(i));
        return out;
    }
    // Returns the day key for n days before today. For example, DaysAgo(3) is the key of the date
    // three days back.
    int32_t DaysAgo(int n) const { return DateToLong(QDate::currentDate().addDays(-n)); }
};

// ---- the enabled state of every command in each row state ---------------------------------------

TEST_F(DailyCommandsTest, EachCommandsStateFollowsTheRowState)
{
    // Three one-hour entries on the same day, at 09:00, 11:00 and 13:00. With free time shown they
    // leave free rows between them and up to 17:00.
    Entry(1, m_yesterday, 9 * H, H);                       // saved, not sent
    Entry(2, m_yesterday, 11 * H, H, QString(), 1);        // accepted by the service
    Entry(3, m_yesterday, 13 * H, H);                      // edited below
    // row is the grid row clicked before the checks. save, del and synchItem are the expected
    // enabled states. Row 0 is the saved 09:00 entry, row 1 the free row after it, row 2 the
    // accepted 11:00 entry, and row 4 the 13:00 entry that gets edited.
    struct State {
        const char *name;
        int row;               // -1: the day just shown, no row opened (the current row is row 0)
        bool save, del, synchItem;
    } states[] = {
        {"none", -1, false, false, true},
        {"saved", 0, false, true, true},
        {"free time", 1, false, false, false},
        {"sent", 2, false, false, false},
        {"edited", 4, true, true, true},
    };
    // Each pass unloads and reopens the window, so the row states start again from a fresh load
    // with no row opened. The connection state is set before the window opens.
    for (bool online : {false, true}) {
        IsConnected = online;
        frmDaily::Unload();
        frmDaily *w = Open();
        ShowDay(w, m_yesterday);
        ShowFreeTime(w, true);
        // A leading '+' marks a free row. The entries at 9, 11 and 13 leave free rows 10 to 11, 12
        // to 13 and 14 to 17, so the day has six rows in all.
        ASSERT_EQ(Rows(w), QStringLiteral("09:00:00-10:00:00 +10:00:00-11:00:00 11:00:00-12:00:00 +12:00:00-13:00:00 "
                                          "13:00:00-14:00:00 +14:00:00-17:00:00"));
        // The states run in sequence on one window, so their order matters. "none" must come
        // first, before any row is opened, and "edited" must come last, because its unsaved
        // comment stays for every state after it.
        for (const State &s : states) {
            SCOPED_TRACE(std::string(s.name) + (online ? " online" : " offline"));
            if (s.row >= 0)
                ClickRow(w, s.row);
            // Changing the comment of row 4 makes it an unsaved row. Only that row is expected to
            // turn Save on.
            if (s.row == 4)
                w->txtComments->setPlainText(QStringLiteral("edited"));
            EXPECT_EQ(w->btnSave->isEnabled(), s.save);
            EXPECT_EQ(w->mnuLogs_Save->isEnabled(), s.save);
            EXPECT_EQ(w->btnDel->isEnabled(), s.del);
            EXPECT_EQ(w->mnuLogs_Del->isEnabled(), s.del);
            EXPECT_TRUE(w->btnAdd->isEnabled());
            Drop(w->mnuLogs);
            EXPECT_TRUE(w->mnuLogs_DelAll->isEnabled());
            EXPECT_TRUE(w->mnuLogs_Add->isEnabled());
            Drop(w->mnuDays);
            EXPECT_TRUE(w->mnuDays_DelAll->isEnabled());
            EXPECT_TRUE(w->mnuDays_Del->isEnabled());
            Drop(w->mnuSynch);
            // The single send is expected only when online and when the row can be sent. Free rows
            // and rows already accepted by the service keep it off even when online.
            EXPECT_EQ(w->mnuSynch_Item->isEnabled(), online && s.synchItem);
            // In every row state checked here, sending the whole day depends on the connection
            // alone.
            EXPECT_EQ(w->mnuSynch_Day->isEnabled(), online);
        }
    }
}

// An empty day has nothing to delete or send, but adding a day and deleting the shown day stay
// available.
TEST_F(DailyCommandsTest, AnEmptyDayHasNothingToDeleteOrSend)
{
    frmDaily *w = Open();
    // The test goes online only after the window has opened, yet the send-day entry is expected to
    // be on at the next drop. The state is therefore taken when the menu drops, not when the
    // window loads.
    IsConnected = true;
    ASSERT_EQ(w->lstLog->Rows(), 0);
    Drop(w->mnuLogs);
    EXPECT_FALSE(w->mnuLogs_DelAll->isEnabled());
    Drop(w->mnuDays);
    EXPECT_FALSE(w->mnuDays_DelAll->isEnabled());
    EXPECT_TRUE(w->mnuDays_Add->isEnabled());
    EXPECT_TRUE(w->mnuDays_Del->isEnabled());
    Drop(w->mnuSynch);
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
    EXPECT_TRUE(w->mnuSynch_Day->isEnabled());

    // A new row: Save waits for its task, Delete and the single send stay off.
    w->btnAdd->click();
    // An empty day has no last entry to follow, so Add makes a single row.
    ASSERT_EQ(w->lstLog->Rows(), 1);
    // Save stays off until the new row has a task. Delete stays off because nothing is stored yet.
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnDel->isEnabled());
    Drop(w->mnuSynch);
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
    Drop(w->mnuLogs);
    // Delete-all turns on as soon as the day holds any row, even one that is not saved.
    EXPECT_TRUE(w->mnuLogs_DelAll->isEnabled());
}

// ---- new entry ----------------------------------------------------------------------------------

TEST_F(DailyCommandsTest, ANewEntryFollowsTheLastEntryForAnHourAtMost)
{
    // start and sec describe the day's last entry. The new row should start where that entry ends
    // and last an hour, cut off at 23:59:59. For example, 22.5 * H plus H ends at 23:30:00, and an
    // hour more would pass midnight, so the end is 23:59:59. 23 * H plus H - 1 is 86399, so both
    // times are 23:59:59.
    struct Case {
        double start, sec;
        const char *newStart, *newEnd;
    } cases[] = {
        {22.5 * H, H, "23:30:00", "23:59:59"},
        {9 * H, H, "10:00:00", "11:00:00"},
        {23 * H, H - 1, "23:59:59", "23:59:59"},
        {23 * H, 2 * H, "23:59:59", "23:59:59"},   // past midnight: nothing of the day is left
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newStart);
        // The table is emptied for each case so the day holds only that case's two entries. The
        // 08:00 entry makes sure the second entry is the last one, not the only one.
        DB->Execute(QStringLiteral("DELETE FROM tblDaily"));
        Entry(1, m_yesterday, 8 * H, 600);
        Entry(2, m_yesterday, c.start, c.sec);
        frmDaily::Unload();
        frmDaily *w = Open();
        ShowDay(w, m_yesterday);
        w->mnuLogs_Add->trigger();
        // The two stored entries plus the new row.
        ASSERT_EQ(w->lstLog->Rows(), 3);
        EXPECT_EQ(Cell(w, 2, ColStartText), QLatin1String(c.newStart));
        EXPECT_EQ(Cell(w, 2, ColEndText), QLatin1String(c.newEnd));
        // The new row has no id, since nothing has been stored for it yet.
        EXPECT_EQ(RowOf(w, 2).id, std::nullopt);
        // The new row's name is string 255, the same text the window keeps as NewEntryName.
        EXPECT_EQ(Cell(w, 2, ColName), GetLangString(255, false));
        EXPECT_EQ(w->lstLog->Row(), 2);
        // The task tree is shown for the new row so a task can be chosen for it.
        EXPECT_TRUE(w->MyTree->isVisible());
        EXPECT_EQ(w->txtStart->text(), QLatin1String(c.newStart));
        EXPECT_FALSE(w->btnSave->isEnabled());
        // The picture column marks the new row with the PLUS picture.
        EXPECT_TRUE(frametest::SamePicture(w->lstLog->CellPictureAt(2, ColPicture), res::Picture(QStringLiteral("PLUS"))));

        // The command again opens the same unsaved row instead of adding one.
        w->btnAdd->click();
        // A second Add does not add a row while the unsaved new row exists. It selects that row
        // again.
        EXPECT_EQ(w->lstLog->Rows(), 3);
        EXPECT_EQ(w->lstLog->Row(), 2);
    }
}

TEST_F(DailyCommandsTest, ANewEntryOnAnEmptyDaySpansTheWorkingDayAndOpensThePicker)
{
    frmDaily *w = Open();
    ASSERT_EQ(w->lstLog->Rows(), 0);
    w->btnAdd->click();
    ASSERT_EQ(w->lstLog->Rows(), 1);
    // On an empty day the new row spans the whole working day, 09:00 to 17:00, the same bounds as
    // the free rows.
    EXPECT_EQ(Rows(w), QStringLiteral("+09:00:00-17:00:00"));
    EXPECT_EQ(w->txtStart->text(), QStringLiteral("09:00:00"));
    EXPECT_EQ(w->txtEnd->text(), QStringLiteral("17:00:00"));
    EXPECT_TRUE(w->picPicker->isVisible()) << "the picker opens on the start";
    // PickerBox names the box the picker is editing, and here it is the start box.
    EXPECT_EQ(w->PickerBox, w->txtStart);
    EXPECT_TRUE(w->txtComments->isEnabled());
    EXPECT_TRUE(w->NewEntryMode);

    // Turned into an entry inside the working day and saved.
    w->lblExit_Click();
    // The picker has been closed, so the times are typed straight into the boxes.
    w->txtStart->setText(QStringLiteral("10:00"));
    w->txtEnd->setText(QStringLiteral("11:30"));
    // Category is a fixture helper that finds the tree node for category "100". Choosing it gives
    // the row a task, which is what lets Save work.
    w->MyTree_NodeClick(Category(w, QStringLiteral("100")));
    w->btnSave->click();
    // 10:00 is stored as 36000 seconds, and 11:30 minus 10:00 is 5400 seconds, on today's key.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cStarttime = 36000 AND cSec = 5400 AND cDate = %1").arg(m_today)), 1);
}

TEST_F(DailyCommandsTest, ANewEntryTakesTheFirstFreeRowAndNeedsADay)
{
    // One entry from 10:00 to 11:00 leaves a free row before it and one after it.
    Entry(1, m_today, 10 * H, H);
    frmDaily *w = Open();
    ShowFreeTime(w, true);
    ASSERT_EQ(Rows(w), QStringLiteral("+09:00:00-10:00:00 10:00:00-11:00:00 +11:00:00-17:00:00"));
    // With a free row on the day, Add opens the first free row, 09:00 to 10:00, instead of adding
    // a new one.
    w->btnAdd->click();
    EXPECT_EQ(w->lstLog->Rows(), 3) << "nothing added";
    EXPECT_EQ(w->lstLog->Row(), 0);
    EXPECT_EQ(w->txtStart->text(), QStringLiteral("09:00:00"));

    // BoxWatcher records every message box shown while it lives, with its text and icon.
    BoxWatcher boxes;
    // With the day label cleared, no day is shown. Add then only shows a box, string 364, the same
    // box the start picker shows without a day.
    w->lblDay->SetCaption(QString());
    w->btnAdd->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(364));
    EXPECT_EQ(boxes.Boxes()[0].icon, 16);
}

// ---- deleting one entry ----------------------------------------------------------------------------

TEST_F(DailyCommandsTest, DeleteAsksAndCancelKeepsTheEntry)
{
    // Entry 1 carries a comment so the test can check that the comment is deleted with the entry.
    Entry(1, m_today, 10 * H, H, QStringLiteral("keep"));
    Entry(2, m_today, 12 * H, H);
    frmDaily *w = Open();
    ClickRow(w, 0);
    {
        // Each block has its own watcher, so the box counts are per command.
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        w->btnDel->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The question is string 1034, the same one the Delete key shows.
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(1034));
        EXPECT_EQ(w->lstLog->Rows(), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 2);
        EXPECT_TRUE(w->btnDel->isEnabled()) << "the editor still shows the entry";
    }
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        w->mnuLogs_Del->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(w->lstLog->Rows(), 1);
        // The row left is entry 2.
        EXPECT_EQ(RowOf(w, 0).id, 2.0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cID = 1")), 0);
        EXPECT_EQ(CommentOf(1), QStringLiteral("<none>"));
        // After a delete no row is open, so the editor is emptied and all its commands are off.
        EXPECT_FALSE(w->btnDel->isEnabled());
        EXPECT_FALSE(w->btnSave->isEnabled());
        EXPECT_FALSE(w->txtComments->isEnabled());
        EXPECT_FALSE(w->btnDown->isEnabled());
        EXPECT_EQ(w->txtStart->text(), QString());
    }
}

TEST_F(DailyCommandsTest, DeletingWithFreeTimeShownMakesTheFreeRowsAgainAndKeepsEdits)
{
    Entry(1, m_today, 10 * H, H);
    Entry(2, m_today, 12 * H, H);
    Entry(3, m_today, 14 * H, H);
    frmDaily *w = Open();
    ShowFreeTime(w, true);
    ASSERT_EQ(Rows(w), QStringLiteral("+09:00:00-10:00:00 10:00:00-11:00:00 +11:00:00-12:00:00 12:00:00-13:00:00 "
                                      "+13:00:00-14:00:00 14:00:00-15:00:00 +15:00:00-17:00:00"));
    // The last entry edited, not saved; the middle one deleted.
    ClickRow(w, 5);
    // The 14:00 entry, at row 5, gets a comment that is not saved. Then the 12:00 entry, at row 3,
    // is deleted.
    w->txtComments->setPlainText(QStringLiteral("not saved yet"));
    ClickRow(w, 3);
    BoxWatcher boxes;
    w->btnDel->click();
    // The free rows 11 to 12 and 13 to 14 and the deleted 12 to 13 become one free row from 11:00
    // to 14:00. The edited entry moves up from row 5 to row 3 and keeps both its comment and its
    // Unsaved mark.
    EXPECT_EQ(Rows(w), QStringLiteral("+09:00:00-10:00:00 10:00:00-11:00:00 +11:00:00-14:00:00 14:00:00-15:00:00 "
                                      "+15:00:00-17:00:00"));
    EXPECT_EQ(RowOf(w, 3).comment, QStringLiteral("not saved yet"));
    EXPECT_EQ(RowOf(w, 3).mark, DayModel::Mark::Unsaved);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "only the question";
}

TEST_F(DailyCommandsTest, AFailedDeleteIsToldAndTheEntryStays)
{
    Entry(1, m_today, 10 * H, H);
    frmDaily *w = Open();
    // A SQLite trigger aborts every delete on tblDaily with this message, so any delete fails
    // inside the engine.
    DB->Execute(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON tblDaily BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    ClickRow(w, 0);
    BoxWatcher boxes;
    w->btnDel->click();
    // Two boxes appear: the question, then the failure. The failure text starts with string 1033
    // and carries the engine's message.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(BoxText(1033))) << boxes.Boxes()[1].text.toStdString();
    EXPECT_TRUE(boxes.Boxes()[1].text.contains(QStringLiteral("disk is full")));
    EXPECT_EQ(boxes.Boxes()[1].icon, 16);
    EXPECT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
}

// ---- deleting all entries of the day, a day, every day ---------------------------------------------

TEST_F(DailyCommandsTest, DeleteAllOfTheDay)
{
    Entry(1, m_today, 10 * H, H, QStringLiteral("c1"));
    Entry(2, m_today, 12 * H, H, QStringLiteral("c2"), 1);
    Entry(3, m_yesterday, 12 * H, H, QStringLiteral("other day"));
    // The arguments after the comment are the send state and the started flag. The started-flag
    // query further down shows that delete-all removes only the day's rows with cStarted = 0, and
    // the row with cStarted = 2 stays.
    Entry(4, m_today, 7 * H, 0, QString(), 0, 2);   // a timer parked today stays
    frmDaily *w = Open();
    // Only the two entries are rows. The parked timer row is not shown in the grid.
    ASSERT_EQ(w->lstLog->Rows(), 2);
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        Drop(w->mnuLogs);
        w->mnuLogs_DelAll->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(366));
        EXPECT_EQ(boxes.Boxes()[0].icon, 48);
        EXPECT_EQ(w->lstLog->Rows(), 2);
        // Cancel leaves all four stored rows, on both days.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 4);
    }
    // Free time goes on between Cancel and OK, so after the delete the day shows its single free
    // row.
    ShowFreeTime(w, true);
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        w->mnuLogs_DelAll->trigger();
        EXPECT_EQ(Rows(w), QStringLiteral("+09:00:00-17:00:00")) << "the empty day's free row";
        // The day's ordinary entries are gone, while the timer row and the other day's entry stay.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cDate = %1 AND cStarted = 0").arg(m_today)), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cStarted = 2")), 1);
        EXPECT_EQ(CommentOf(1), QStringLiteral("<none>"));
        EXPECT_EQ(CommentOf(3), QStringLiteral("other day"));
        // The day stays selected in the list and on the label after its entries are deleted.
        EXPECT_EQ(w->cmbDays->Text(), DayText(m_today)) << "the day stays in the list";
        EXPECT_EQ(w->lblDay->Caption(), DayText(m_today));
        EXPECT_FALSE(w->lblStart->isEnabled());
        EXPECT_FALSE(w->txtComments->isEnabled());
    }
    {
        // Nothing left to select.
        ShowFreeTime(w, false);
        // With free time off the day has no rows left. Delete-all then shows string 350 instead of
        // asking, the same box as deleting a day when none is shown.
        ASSERT_EQ(w->lstLog->Rows(), 0);
        BoxWatcher boxes;
        w->mnuLogs_DelAll->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(350));
        EXPECT_EQ(boxes.Boxes()[0].icon, 16);
    }
}

TEST_F(DailyCommandsTest, AFailedDayDeleteIsToldInTheEnginesWordsAndTheGridShowsWhatIsStored)
{
    Entry(1, m_today, 10 * H, H, QStringLiteral("c1"));
    Entry(2, m_today, 12 * H, H);
    frmDaily *w = Open();
    ClickRow(w, 0);
    // The edit is made once, before the loop. After the first failed command the row shows the
    // stored comment again, and each later command is checked against that same state.
    w->txtComments->setPlainText(QStringLiteral("edited"));
    DB->Execute(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON tblDaily BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    // Each of the three delete commands meets the same trigger. Each should ask, then report the
    // failure, delete nothing, and keep the day both on the label and in the list.
    for (QAction *command : {w->mnuLogs_DelAll, w->mnuDays_Del, w->mnuDays_DelAll}) {
        SCOPED_TRACE(command->objectName().toStdString());
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        command->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(BoxText(1033))) << boxes.Boxes()[1].text.toStdString();
        // The engine's own words, not a bare number.
        EXPECT_TRUE(boxes.Boxes()[1].text.contains(QStringLiteral("disk is full"))) << boxes.Boxes()[1].text.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 2);
        ASSERT_EQ(w->lstLog->Rows(), 2);
        EXPECT_EQ(RowOf(w, 0).comment, CommentOf(1)) << "the grid holds what the database holds";
        EXPECT_EQ(w->lblDay->Caption(), DayText(m_today));
        EXPECT_EQ(Days(w), QStringList{QString::number(m_today)});
    }
}

TEST_F(DailyCommandsTest, DeleteTheShownDay)
{
    Entry(1, m_yesterday, 10 * H, H, QStringLiteral("gone"));
    Entry(2, m_today, 12 * H, H);
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        // Deleting the shown day asks with string 351, and Cancel keeps both stored entries.
        w->btnDelDate->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(351));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 2);
    }
    {
        BoxWatcher boxes;
        // This watcher is given no answer, and the day is still deleted.
        w->btnDelDate->click();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
        EXPECT_EQ(CommentOf(1), QStringLiteral("<none>"));
        // After the shown day is deleted no day is shown. Both the editor and the previous-day
        // button turn off.
        EXPECT_EQ(w->lstLog->Rows(), 0);
        EXPECT_EQ(w->lblDay->Caption(), QString());
        EXPECT_EQ(Days(w), QStringList{QString::number(m_today)}) << "today once, from its entries";
        EXPECT_FALSE(w->txtComments->isEnabled());
        EXPECT_FALSE(w->btnNP[0]->isEnabled());
    }
    {
        // Without a day there is nothing to delete, and the picker cannot open.
        BoxWatcher boxes;
        // The first box comes from deleting a day when none is shown, and the second from opening
        // the start picker without a day.
        w->mnuDays_Del->trigger();
        w->lblStart_Click();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(350));
        EXPECT_EQ(boxes.Boxes()[1].text, BoxText(364));
    }
    // Today deleted: today is listed once all the same.
    ShowDay(w, m_today);
    {
        BoxWatcher boxes;
        // Deleting today removes its only entry, but today stays in the list.
        w->mnuDays_Del->trigger();
        EXPECT_EQ(Days(w), QStringList{QString::number(m_today)});
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 0);
    }
}

TEST_F(DailyCommandsTest, AWindowLeftWithoutADayComesBackToTheFrontWithFreeTimeShown)
{
    Entry(1, m_today, 10 * H, H);
    frmDaily *w = Open();
    ShowFreeTime(w, true);
    {
        BoxWatcher boxes;
        // Deleting the only day with free time shown leaves no day at all. The rest of the test
        // checks that reactivating the window does not bring a day back.
        w->btnDelDate->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    ASSERT_EQ(w->lblDay->Caption(), QString());

    // Another child window to the front, then this one again: it reads no day.
    QMdiArea *mdi = frmMain::Get()->mdi;
    auto *own = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(own, nullptr);
    // A plain widget is added as a second child window, to take the front from this one.
    QMdiSubWindow *other = mdi->addSubWindow(new QWidget);
    other->show();
    mdi->setActiveSubWindow(other);
    // The predicate is never true, so this only runs the event loop for the given time. That lets
    // the activation of each window be delivered before the next step.
    testenv::WaitFor([] { return false; }, 20);
    mdi->setActiveSubWindow(own);
    testenv::WaitFor([] { return false; }, 20);
    // The same window instance is still the loaded one, and it shows neither rows nor a day.
    EXPECT_EQ(frmDaily::Peek(), w);
    EXPECT_EQ(w->lstLog->Rows(), 0);
    EXPECT_EQ(w->lblDay->Caption(), QString());
    other->close();
    // The second child window is closed and deleted, so nothing from it is left for the next test.
    delete other;
}

TEST_F(DailyCommandsTest, DeleteAllDays)
{
    Entry(1, DaysAgo(3), 10 * H, H, QStringLiteral("c"));
    Entry(2, m_today, 12 * H, H);
    // The running timer row (cStarted 1) is not an entry, and deleting every day keeps it.
    Entry(3, m_today, 7 * H, 0, QString(), 0, 1);   // the running timer stays
    frmDaily *w = Open();
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        Drop(w->mnuDays);
        ASSERT_TRUE(w->mnuDays_DelAll->isEnabled());
        w->mnuDays_DelAll->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(352));
        EXPECT_EQ(boxes.Boxes()[0].icon, 48);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 3);
    }
    BoxWatcher boxes;
    w->mnuDays_DelAll->trigger();
    // Only the timer row is left in tblDaily.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
    // Every stored comment goes with the days.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDailyComments")), 0);
    EXPECT_EQ(w->lstLog->Rows(), 0);
    EXPECT_EQ(w->lblDay->Caption(), QString());
    // Today stays in the list with no entries left.
    EXPECT_EQ(Days(w), QStringList{QString::number(m_today)});
    // Choosing today again shows it (empty).
    ShowDay(w, m_today);
    EXPECT_EQ(w->lblDay->Caption(), DayText(m_today));
    // The test expects the next-day button on with an empty today shown.
    EXPECT_TRUE(w->btnNP[1]->isEnabled());
}

// ---- days: the calendar, previous and next ---------------------------------------------------------

TEST_F(DailyCommandsTest, ADayFromTheCalendarJoinsTheList)
{
    Entry(1, m_today, 12 * H, H);
    frmDaily *w = Open();
    const QDate day = QDate::currentDate().addDays(-20);
    bool ran = false;
    // The click does not return until the calendar closes, so a zero timer runs inside it. The
    // timer finds the calendar, waits for it to show, picks the date and presses OK. ran proves
    // the timer body ran, because an ASSERT inside the lambda only leaves the lambda.
    QTimer::singleShot(0, [&] {
        frmCal *cal = frmCal::Peek();
        ASSERT_TRUE(cal);
        ASSERT_TRUE(testenv::WaitFor([&] { return cal->isVisible(); }));
        ran = true;
        cal->MyCal->setSelectedDate(day);
        cal->btnOK->click();
    });
    w->btnNewDate->click();
    EXPECT_TRUE(ran);
    // The label shows the chosen date, and its tag holds that date's key.
    EXPECT_EQ(w->lblDay->Caption(), ShortDateText(day));
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(DateToLong(day)));
    // The list holds today and then the chosen day, and the chosen day is selected, with no
    // entries.
    EXPECT_EQ(Days(w), (QStringList{QString::number(m_today), QString::number(DateToLong(day))}));
    EXPECT_EQ(w->cmbDays->ListIndex(), 1);
    EXPECT_EQ(w->lstLog->Rows(), 0);
    // The calendar is unloaded after OK.
    EXPECT_EQ(frmCal::Peek(), nullptr);
}

TEST_F(DailyCommandsTest, PreviousAndNextSkipDaysWithoutEntries)
{
    const int32_t d10 = DaysAgo(10), d5 = DaysAgo(5);
    Entry(1, d10, 10 * H, H);
    Entry(2, d5, 10 * H, H);
    // A parked timer on a day seven back does not make that day one the arrows stop at.
    Entry(3, DaysAgo(7), 7 * H, 0, QString(), 0, 2);   // a parked timer is no entry
    frmDaily *w = Open();
    ASSERT_EQ(forms::Tag(w->lblDay), QString::number(m_today));
    const QStringList listed = Days(w);
    struct Step {
        int button;
        int32_t day;
    } steps[] = {{0, d5}, {0, d10}, {0, d10}, {1, d5}, {1, m_today}, {1, m_today}};
    for (const Step &s : steps) {
        w->btnNP[size_t(s.button)]->click();
        EXPECT_EQ(forms::Tag(w->lblDay), QString::number(s.day)) << s.button;
        EXPECT_EQ(w->cmbDays->Text(), DayText(s.day));
        EXPECT_EQ(w->lstLog->Rows(), s.day == m_today ? 0 : 1);
    }
    // Stepping only selects days already in the list.
    EXPECT_EQ(Days(w), listed) << "nothing was added to the list";

    // A day from the calendar that has no entries: the next day with entries, and back to today.
    w->lblDay->SetCaption(DayText(DaysAgo(30)));
    w->btnNP[1]->click();
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(d10));
}

// ---- unsaved rows ---------------------------------------------------------------------------------

TEST_F(DailyCommandsTest, SwitchingDaysAndFreeTimeAskBeforeUnsavedRowsAreDropped)
{
    Entry(1, m_yesterday, 10 * H, H);
    Entry(2, m_today, 12 * H, H);
    frmDaily *w = Open();
    // Row 0 is today's entry, since the window opens on today.
    ClickRow(w, 0);
    w->txtComments->setPlainText(QStringLiteral("unsaved"));
    // Every switch below should ask this same question, string 1881.
    const QString question = BoxText(1881);

    // Each switch is run with the watcher answering No. Afterwards nothing may change: the same
    // day is shown, the edit is kept, and one row is still unsaved.
    struct Switch {
        const char *name;
        std::function<void()> run;
    } switches[] = {
        {"day list", [&] { w->cmbDays->SetListIndex(FindComboData(m_yesterday, w->cmbDays)); }},
        {"previous day", [&] { w->btnNP[0]->click(); }},
        {"calendar", [&] { w->mnuDays_Add->trigger(); }},   // No: the calendar does not open
        {"free time off", [&] {
             ShowFreeTime(w, false);
             // With No, the free-time entry stays checked.
             EXPECT_TRUE(w->mnuLogs_FreeBusy->isChecked());
         }},
    };
    // The free row from 09:00 to 12:00 comes before the edited entry, which moves to row 1.
    ShowFreeTime(w, true);   // adds free rows around the rows as they stand: nothing dropped, no question
    ClickRow(w, 1);
    ASSERT_EQ(RowOf(w, 1).comment, QStringLiteral("unsaved"));
    for (const Switch &s : switches) {
        SCOPED_TRACE(s.name);
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        s.run();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, question);
        EXPECT_EQ(boxes.Boxes()[0].icon, 32);
        EXPECT_EQ(frmCal::Peek(), nullptr);
        EXPECT_EQ(RowOf(w, 1).comment, QStringLiteral("unsaved"));
        EXPECT_EQ(forms::Tag(w->lblDay), QString::number(m_today));
        EXPECT_EQ(w->cmbDays->Text(), DayText(m_today));
        // CheckChanged counts the rows with unsaved edits, and it is still one after each No.
        EXPECT_EQ(w->CheckChanged(), 1);
    }
    // Yes drops them: the list's day is shown.
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnYes"));
    // With Yes the previous day is shown and the edit is dropped. Nothing is written to
    // tblDailyComments.
    w->btnNP[0]->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(m_yesterday));
    EXPECT_EQ(w->CheckChanged(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDailyComments")), 0);
}

// Once another day is shown no row is open, and the editor names no project or task of the row
// it showed before.
TEST_F(DailyCommandsTest, AnotherDayLeavesTheEditorEmpty)
{
    Entry(1, m_yesterday, 10 * H, H);
    Entry(2, m_today, 12 * H, H);
    frmDaily *w = Open();
    ClickRow(w, 0);
    // A row is open, so the editor names its project and task and offers the button that opens the
    // task tree.
    ASSERT_FALSE(w->lProj->Caption().isEmpty());
    ASSERT_FALSE(w->lTask->Caption().isEmpty());
    ASSERT_TRUE(w->btnDown->isEnabled());
    // Previous shows yesterday, and the editor is expected to keep nothing of the row it showed
    // before.
    w->btnNP[0]->click();
    ASSERT_EQ(forms::Tag(w->lblDay), QString::number(m_yesterday));
    EXPECT_EQ(w->lProj->Caption(), QString());
    EXPECT_EQ(w->lTask->Caption(), QString());
    EXPECT_FALSE(w->btnDown->isEnabled());
    EXPECT_EQ(w->txtComments->toPlainText(), QString());
    // Opening a row of that day names its task again.
    ClickRow(w, 0);
    EXPECT_FALSE(w->lTask->Caption().isEmpty());
    EXPECT_TRUE(w->btnDown->isEnabled());
}

TEST_F(DailyCommandsTest, CloseAsksOnlyWithUnsavedRows)
{
    Entry(1, m_today, 10 * H, H);
    Entry(2, m_today, 12 * H, H);
    {
        frmDaily *w = Open();
        BoxWatcher boxes;
        // With no unsaved rows, Close shows no box. The window is unloaded and its FormLoaded slot
        // is cleared.
        w->btnExit->click();
        // The check polls until the window is gone rather than reading once.
        EXPECT_TRUE(testenv::WaitFor([] { return frmDaily::Peek() == nullptr; }));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_FALSE(FormLoaded[fiDaily]);
    }
    {
        frmDaily *w = Open();
        ClickRow(w, 0);
        w->txtComments->setPlainText(QStringLiteral("a"));
        ClickRow(w, 1);
        w->txtComments->setPlainText(QStringLiteral("b"));
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        w->btnExit->click();
        // Events run for a moment, so any close that was going to happen would already have
        // happened. Peek still returning this window then shows that No kept it open.
        testenv::WaitFor([] { return false; }, 50);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The question is string 360, then the count of unsaved rows, then string 361.
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(360) + QStringLiteral(" 2 ") + BoxText(361));
        EXPECT_EQ(frmDaily::Peek(), w);
        EXPECT_EQ(w->CheckChanged(), 2) << "both rows stay marked";
        // The menu's close entry asks the same; Yes closes and drops the edits.
        boxes.Answer(QStringLiteral("btnYes"));
        // The menu's close entry shows a second question. Yes closes the window and drops both
        // edits.
        w->mnuLogs_Exit->trigger();
        EXPECT_TRUE(testenv::WaitFor([] { return frmDaily::Peek() == nullptr; }));
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDailyComments")), 0);
    }
}

TEST_F(DailyCommandsTest, SavingOneEntryKeepsTheOtherRowsUnsavedEdits)
{
    Entry(1, m_today, 10 * H, H, QStringLiteral("stored"));
    Entry(2, m_today, 12 * H, H);
    frmDaily *w = Open();
    ClickRow(w, 0);
    w->txtComments->setPlainText(QStringLiteral("edited, not saved"));
    // Add follows the last entry, 12:00 to 13:00, so the new row starts at 13:00. Picking a task
    // for it lets it count as a real new row.
    w->btnAdd->click();   // a new row after the last entry, its task chosen
    w->MyTree_NodeClick(Category(w, QStringLiteral("100")));
    ClickRow(w, 1);
    // Only entry 2, at row 1, is edited and then saved.
    w->txtComments->setPlainText(QStringLiteral("saved"));
    BoxWatcher boxes;
    w->btnSave->click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(CommentOf(2), QStringLiteral("saved"));
    // Entry 1 keeps its stored comment, because its edit was not saved.
    EXPECT_EQ(CommentOf(1), QStringLiteral("stored"));
    ASSERT_EQ(w->lstLog->Rows(), 3);
    EXPECT_EQ(RowOf(w, 0).comment, QStringLiteral("edited, not saved"));
    EXPECT_EQ(RowOf(w, 0).mark, DayModel::Mark::Unsaved);
    EXPECT_EQ(RowOf(w, 1).mark, DayModel::Mark::Untouched);
    EXPECT_EQ(RowOf(w, 2).id, std::nullopt) << "the new row is still there, not saved";
    EXPECT_EQ(Cell(w, 2, ColStartText), QStringLiteral("13:00:00"));
    // Row 0's edit and the new row are both still unsaved.
    EXPECT_EQ(w->CheckChanged(), 2);
}

// ---- keys -----------------------------------------------------------------------------------------

TEST_F(DailyCommandsTest, EnterOpensTheRowAndDeleteDeletesItAfterAsking)
{
    Entry(1, m_today, 10 * H, H, QStringLiteral("first"));
    Entry(2, m_today, 12 * H, H, QStringLiteral("second"));
    frmDaily *w = Open();
    // The grid takes focus so the key clicks below reach it.
    w->lstLog->setFocus();
    ClickRow(w, 0);
    ASSERT_EQ(w->txtComments->toPlainText(), QStringLiteral("first"));
    // An arrow key leaves the row: the editor closes, so no edit can reach the row it left.
    QTest::keyClick(w->lstLog, Qt::Key_Down);
    // Events run after the key, so the move of the current row is handled before the checks.
    testenv::WaitFor([] { return false; }, 30);
    ASSERT_EQ(w->lstLog->Row(), 1);
    EXPECT_EQ(w->txtComments->toPlainText(), QString());
    EXPECT_FALSE(w->txtComments->isEnabled());
    EXPECT_FALSE(w->btnDel->isEnabled());
    // Return opens the current row, now row 1, which holds "second".
    QTest::keyClick(w->lstLog, Qt::Key_Return);
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(w->btnDel->isEnabled());

    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        // Delete on the opened row asks with the same question as the Delete button.
        QTest::keyClick(w->lstLog, Qt::Key_Delete);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(1034));
        EXPECT_EQ(w->lstLog->Rows(), 2);
    }
    {
        // Delete on a row not opened yet opens it first, then asks.
        QTest::keyClick(w->lstLog, Qt::Key_Up);
        // Up moves the highlight back to row 0 without opening it. Delete then opens row 0 first,
        // asks, and with OK deletes entry 1, leaving entry 2.
        testenv::WaitFor([] { return false; }, 30);
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        QTest::keyClick(w->lstLog, Qt::Key_Delete);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        ASSERT_EQ(w->lstLog->Rows(), 1);
        EXPECT_EQ(RowOf(w, 0).id, 2.0);
    }
}

// A right click moves the highlight without opening the row: the editor closes as for an arrow
// key; a left click opens the row it lands on.
TEST_F(DailyCommandsTest, ARightClickThatMovesTheHighlightClosesTheEditor)
{
    Entry(1, m_today, 10 * H, H, QStringLiteral("first"));
    Entry(2, m_today, 12 * H, H, QStringLiteral("second"));
    frmDaily *w = Open();
    ClickRow(w, 0);
    ASSERT_EQ(w->txtComments->toPlainText(), QStringLiteral("first"));
    // The centre of row 1's name cell in viewport coordinates, which is where the mouse clicks go.
    const QPoint second = w->lstLog->visualRect(w->lstLog->model()->index(1, ColName)).center();
    QTest::mouseClick(w->lstLog->viewport(), Qt::RightButton, Qt::NoModifier, second);
    testenv::WaitFor([] { return false; }, 30);
    ASSERT_EQ(w->lstLog->Row(), 1);
    EXPECT_EQ(w->txtComments->toPlainText(), QString());
    EXPECT_FALSE(w->txtComments->isEnabled());
    QTest::mouseClick(w->lstLog->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    testenv::WaitFor([] { return false; }, 30);
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(w->txtComments->isEnabled());
}

TEST_F(DailyCommandsTest, TheDeleteKeyLeavesAcceptedEntriesAndFreeRows)
{
    // Entry 1 is accepted by the service. With free time shown the day has three rows: free,
    // accepted, free.
    Entry(1, m_today, 10 * H, H, QString(), 1);
    frmDaily *w = Open();
    ShowFreeTime(w, true);
    BoxWatcher boxes;
    // Delete is pressed on the free row and on the accepted row. Neither asks a question or
    // removes anything.
    for (int r : {0, 1}) {
        w->lstLog->SetRow(r);
        QTest::keyClick(w->lstLog, Qt::Key_Delete);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
    EXPECT_EQ(w->lstLog->Rows(), 3);
}

// ---- the task tree ---------------------------------------------------------------------------------

TEST_F(DailyCommandsTest, TheTaskTreeCloses)
{
    Entry(1, m_today, 10 * H, H);
    frmDaily *w = Open();
    ClickRow(w, 0);
    // Each closer runs after the tree has been opened with the down button. It should hide the
    // tree: a click on the project label, focus entering the start box or the comment box, or
    // toggling free time.
    struct Closer {
        const char *name;
        std::function<void()> run;
    } closers[] = {
        {"project label", [&] { QTest::mouseClick(w->lProj, Qt::LeftButton); }},
        {"start box", [&] {
             // The focus event is sent straight to the box, so the window's focus-in handling runs
             // without a real change of focus.
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(w->txtStart, &in);
         }},
        {"comment box", [&] {
             QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
             QApplication::sendEvent(w->txtComments, &in);
         }},
        {"free time", [&] { w->mnuLogs_FreeBusy->trigger(); }},
    };
    for (const Closer &c : closers) {
        SCOPED_TRACE(c.name);
        if (!w->MyTree->isVisible())
            w->btnDown->click();
        ASSERT_TRUE(w->MyTree->isVisible());
        c.run();
        EXPECT_FALSE(w->MyTree->isVisible());
    }
}

// ---- hints, help -------------------------------------------------------------------------------------

TEST_F(DailyCommandsTest, TheNewButtonsHintAndTheHelpEntries)
{
    // The help page and picture are copied from the source data into the test directory, which is
    // where the help window is expected to open them.
    for (const char *file : {"hlp_frmDaily_0.htm", "hlp_RecordTime.gif"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARV_SOURCE_DIR "/data/") + QLatin1String(file),
                                m_dir + u'/' + QLatin1String(file)));
    frmDaily *w = Open();
    // Moving the mouse over the new-entry button puts string 978 in the main window's status bar.
    frametest::Move(w->btnAdd);
    EXPECT_EQ(Status(), GetLangString(978, true));

    w->mnuHelp_Form->trigger();
    ASSERT_NE(frmHlp::Peek(), nullptr);
    EXPECT_TRUE(frmHlp::Peek()->isVisible());
    EXPECT_EQ(frmHlp::Peek()->WBr->LocationPath(), m_dir + QStringLiteral("/hlp_frmDaily_0.htm"));

    w->mnuHelp_Video->trigger();
    frmVideo *v = frmVideo::Peek();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_LT(forms::Left(v->frAbout), 0) << "the about panel out of sight";
    // The video is expected under AppPath, not under the test directory.
    EXPECT_EQ(v->flash->Movie(), AppPath() + QStringLiteral("/hlp_RecordTime.swf"));
    EXPECT_TRUE(v->flash->Playing());
}

// ---- the busy state of the requests ----------------------------------------------------------------

TEST_F(DailyCommandsTest, WhileARequestIsUnderWayNoCommandChangesOrDeletesRows)
{
    Entry(1, m_yesterday, 10 * H, H);
    frmDaily *w = Open();
    IsConnected = true;
    ShowDay(w, m_yesterday);
    ClickRow(w, 0);
    w->txtComments->setPlainText(QStringLiteral("edited"));
    ASSERT_TRUE(w->btnSave->isEnabled());
    ASSERT_TRUE(w->btnDel->isEnabled());
    {
        // Another window's request (a bulk upload, say).
        const RequestGuard other(RequestGuard::Command);
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(w->btnSave->isEnabled());
        EXPECT_FALSE(w->mnuLogs_Save->isEnabled());
        EXPECT_FALSE(w->btnDel->isEnabled());
        EXPECT_FALSE(w->mnuLogs_Del->isEnabled());
        EXPECT_FALSE(w->btnDelDate->isEnabled());
        Drop(w->mnuLogs);
        EXPECT_FALSE(w->mnuLogs_DelAll->isEnabled());
        Drop(w->mnuDays);
        EXPECT_FALSE(w->mnuDays_Del->isEnabled());
        EXPECT_FALSE(w->mnuDays_DelAll->isEnabled());
        Drop(w->mnuSynch);
        EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
        EXPECT_FALSE(w->mnuSynch_Day->isEnabled());
        // Even reached another way, nothing is written or deleted.
        BoxWatcher boxes;
        // The actions are triggered directly. Even so, no box appears and nothing is stored or
        // deleted.
        w->mnuLogs_Save->trigger();
        w->mnuLogs_Del->trigger();
        w->mnuDays_Del->trigger();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDailyComments")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
    }
    // Over: back as the editor left them.
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_TRUE(w->btnDel->isEnabled());
    EXPECT_TRUE(w->btnDelDate->isEnabled());
    Drop(w->mnuDays);
    EXPECT_TRUE(w->mnuDays_Del->isEnabled());
}

// ---- captions ---------------------------------------------------------------------------------------

TEST_F(DailyCommandsTest, EveryCaptionIsTheStringTablesTextInEachLanguage)
{
    Entry(1, m_today, 10 * H, H);
    frmDaily *w = Open();
    ShowFreeTime(w, true);
    const QString day = w->lblDay->Caption();
    // Reads the caption of the three control kinds that carry tags. Any other kind gives a text
    // that never matches the string table.
    const auto textOf = [](QWidget *c) -> QString {
        if (auto *l = qobject_cast<forms::Label *>(c))
            return l->Caption();
        if (auto *b = qobject_cast<QPushButton *>(c))
            return b->text();
        if (auto *g = qobject_cast<QGroupBox *>(c))
            return g->title();
        return QStringLiteral("<no caption>");
    };
    // Each menu paired with the string number of its title, and each entry with the string number
    // of its text.
    const std::pair<QMenu *, int16_t> menus[] = {
        {w->mnuLogs, 270}, {w->mnuDays, 279}, {w->mnuSynch, 284}, {w->mnuHelp, 287}};
    const std::pair<QAction *, int16_t> items[] = {
        {w->mnuLogs_Add, 271},    {w->mnuLogs_Save, 272},  {w->mnuLogs_Del, 273},    {w->mnuLogs_DelAll, 276},
        {w->mnuLogs_FreeBusy, 277}, {w->mnuLogs_Exit, 278}, {w->mnuDays_Add, 280},   {w->mnuDays_Del, 281},
        {w->mnuDays_DelAll, 282}, {w->mnuSynch_Item, 285}, {w->mnuSynch_Day, 286}, {w->mnuHelp_Video, 977},
        {w->mnuHelp_Form, 288}};
    // The design's tags: every one of them is on a control of the window.
    const int16_t designTags[] = {230, 951, 953, 956, 233, 201, 202, 203, 204, 205, 213, 209, 210, 211, 220,
                                  231, 232, 900, 903, 904, 905};
    // Languages 1, 2 and 3 run first and 0 last, so the window ends in language 0.
    for (int16_t lang : {1, 2, 3, 0}) {
        SCOPED_TRACE(lang);
        // Clicking the main window's flag switches the language, and LangID follows it.
        frmMain::Get()->imgFlag_Click(lang);
        ASSERT_EQ(LangID, lang);
        QSet<int> seen;
        int tagged = 0;
        // Every child with a numeric tag must show its tag's string, and that string must not be
        // empty. The day label is left out because its tag holds a day key.
        for (QWidget *c : w->findChildren<QWidget *>()) {
            bool numeric = false;
            const int tag = forms::Tag(c).toInt(&numeric);
            if (!numeric || c == w->lblDay)
                continue;
            ++tagged;
            seen.insert(tag);
            EXPECT_EQ(textOf(c), GetLangString(int16_t(tag), false)) << c->objectName().toStdString();
            EXPECT_FALSE(textOf(c).isEmpty()) << c->objectName().toStdString();
        }
        for (int16_t t : designTags)
            EXPECT_TRUE(seen.contains(t)) << t;
        // At least as many controls carry numeric tags as there are design tags.
        EXPECT_GE(tagged, int(std::size(designTags)));
        for (const auto &[m, id] : menus)
            EXPECT_EQ(m->title(), GetLangString(id, false)) << m->objectName().toStdString();
        for (const auto &[a, id] : items)
            EXPECT_EQ(a->text(), GetLangString(id, false)) << a->objectName().toStdString();
        EXPECT_EQ(w->lblDay->Caption(), day) << "the day label keeps its day";
        // The rows above the grid fit their captions in this language: the day list and its
        // arrows end before the day buttons, the shown day before the entry buttons.
        EXPECT_LT(w->btnNP[1]->geometry().right(), w->btnNewDate->x());
        EXPECT_LT(w->lblDay->geometry().right(), w->btnAdd->x());
        EXPECT_LE(w->lblDay->sizeHint().width(), w->lblDay->width());
        // The window's own title, on the window and on its frame in the main window.
        EXPECT_EQ(w->windowTitle(), GetLangString(1037, false));
        auto *frame = frmMain::Get()->findChild<QMdiSubWindow *>(QStringLiteral("frmDailySub"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->windowTitle(), GetLangString(1037, false));
        // In every language but 0, the frame's title differs from the designed English title.
        if (lang != 0) {
            EXPECT_NE(frame->windowTitle(), QStringLiteral("Daily Time Log"));
        }
        EXPECT_EQ(w->NewEntryName, GetLangString(255, false));
        // Row 0 is the free row from 09:00 to 10:00, because free time is on.
        EXPECT_EQ(w->lstLog->TextMatrix(0, ColName), GetLangString(255, false)) << "the free row's name";
    }
}

TEST_F(DailyCommandsTest, WithoutAStringTableTheCaptionsAreAsDesigned)
{
    // LangTableText is cleared only while the window loads, so its captions fall back to the
    // design. It is restored right after the load.
    const QString table = LangTableText;
    LangTableText.clear();
    frmDaily *w = Open();
    LangTableText = table;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daily Time Log"));
    EXPECT_EQ(w->mnuLogs->title(), QStringLiteral("Logs"));
    EXPECT_EQ(w->mnuLogs_DelAll->text(), QStringLiteral("Delete All Day Logs"));
    EXPECT_EQ(w->mnuDays_Del->text(), QStringLiteral("Delete Day"));
    EXPECT_EQ(w->mnuHelp_Video->text(), QStringLiteral("Show Help Video"));
    EXPECT_EQ(w->btnNewDate->text(), QStringLiteral("New Day"));
    EXPECT_EQ(w->btnExit->text(), QStringLiteral("Close"));
    EXPECT_EQ(w->frEdit->title(), QStringLiteral("Edit selected Activity"));
    auto *label = w->findChild<forms::Label *>(QStringLiteral("lblSelectDate"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), QStringLiteral("Select a Date:"));
}

} // namespace

// When the synchronisation window has sent the entries, the day is read again to show their new
// send states and the first row becomes current: the editor then shows no row, so that what a
// person types next reaches no other entry than the one it shows.
TEST_F(DailyCommandsTest, AReloadAfterTheBulkUploadClosesTheEditor)
{
    Entry(1, m_today, 10 * H, H, QStringLiteral("first"));
    Entry(2, m_today, 12 * H, H, QStringLiteral("second"));
    frmDaily *w = Open();
    ClickRow(w, 1);
    ASSERT_EQ(w->txtComments->toPlainText(), QStringLiteral("second"));
    // The service turned both down; the main window has the day read again.
    DB->Execute(QStringLiteral("UPDATE tblDaily SET cChk = 3"), dao::dbFailOnError);
    // RefreshEditors has the open window read the day again, and it is expected to leave no row
    // open.
    frmMain::Get()->RefreshEditors();
    ASSERT_EQ(RowOf(w, 1).chk, SendState::Rejected);
    EXPECT_EQ(w->txtComments->toPlainText(), QString());
    EXPECT_FALSE(w->txtComments->isEnabled());
    EXPECT_FALSE(w->btnSave->isEnabled());

    // What a person types now goes nowhere; reopened, the row takes the edit.
    QTest::keyClicks(w->txtComments, QStringLiteral("typed after the send"));
    // The comment box is disabled, so the typed keys change nothing and Save stays off.
    EXPECT_FALSE(w->btnSave->isEnabled());
    w->btnSave->click();
    // Pressing Save with no row open writes nothing to entry 1.
    EXPECT_EQ(CommentOf(1), QStringLiteral("first"));
    ClickRow(w, 1);
    // The edit reaches entry 2 only after its row has been opened again.
    w->txtComments->setPlainText(QStringLiteral("second, edited"));
    w->btnSave->click();
    EXPECT_EQ(CommentOf(1), QStringLiteral("first"));
    EXPECT_EQ(CommentOf(2), QStringLiteral("second, edited"));

    // With free time shown, the day read again shows it again.
    ShowFreeTime(w, true);
    // The day's rows with free time shown, including the rows marked '+', are kept so they can be
    // compared after the reread.
    const QString withFree = Rows(w);
    ASSERT_TRUE(withFree.contains(QLatin1Char('+')));
    frmMain::Get()->RefreshEditors();
    // Reading the day again keeps the free rows.
    EXPECT_EQ(Rows(w), withFree);
}
