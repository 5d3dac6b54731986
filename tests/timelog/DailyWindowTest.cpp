// The daily log window itself, headless: the day it opens on, the day list, loading a day,
// saving new and edited entries with their comments, the refusals (zero duration, overlaps,
// the running timer), deleting, failed writes and closing with unsaved rows.
#include "tests/timelog/DailyFixture.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Forms.h"
#include "base/RecArr.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "timelog/DailyRules.h"
#include "timelog/frmDaily.h"
#include "store/modDBchr.h"
#include "frame/ShutDown.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace modMain;
using namespace dailyrules;
using dailytest::DailyTest;
using frametest::BoxText;
using frametest::BoxWatcher;

namespace {

using DailyWindowTest = DailyTest;

TEST_F(DailyWindowTest, OpensOnTodayAndListsOnlyRecordedDays)
{
    // Yesterday's entries are inserted at 11:00, 08:00 and 09:00, so the grid order checked below
    // (ids 2, 3, 1) shows rows sorted by start time, not by id or insertion order.
    Entry(1, m_yesterday, 11 * 3600, 600, QStringLiteral("late"));
    Entry(2, m_yesterday, 8 * 3600, 1800);
    Entry(3, m_yesterday, 9 * 3600, 900, QStringLiteral("a&b c"));
    // Only two days are listed: yesterday, and today, which the window opens on although its only
    // row is a timer. The day holding only the parked timer (20200101) is never listed.
    Entry(4, m_today, 7 * 3600, 0, QString(), 0, 1);   // the timers window's running timer
    Entry(5, 20200101, 7 * 3600, 0, QString(), 0, 2);  // and a parked one
    frmDaily *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(FormLoaded[fiDaily]);
    ASSERT_EQ(w->cmbDays->ListCount(), 2);
    EXPECT_EQ(w->cmbDays->ItemData(0), m_yesterday);
    EXPECT_EQ(w->cmbDays->ItemData(1), m_today);
    // The shown day travels as the tag of lblDay, in the same number form as the list's item data.
    // For example, 2023-05-17 is 20230517 further down.
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(m_today));
    EXPECT_EQ(w->lstLog->Rows(), 0) << "a timer is no entry";
    // Sixteen columns, of which only 0, 2, 14 and 15 have a width. The ids, days and projects
    // checked below are read through RowOf from the row model, not from grid text.
    EXPECT_EQ(w->lstLog->Cols(), 16);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(w->lstLog->ColWidth(c) > 0, c == 0 || c == 2 || c == 14 || c == 15) << c;

    // Switching to yesterday loads its three plain entries; the timer rows stay out of the grid.
    ShowDay(w, m_yesterday);
    ASSERT_EQ(w->lstLog->Rows(), 3);
    const double ids[] = {2, 3, 1};
    const char *starts[] = {"08:00:00", "09:00:00", "11:00:00"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(RowOf(w, r).id, ids[r]);
        EXPECT_EQ(w->lstLog->TextMatrix(r, ColStartText), QLatin1String(starts[r]));
        EXPECT_EQ(RowOf(w, r).day, m_yesterday);
        EXPECT_EQ(RowOf(w, r).projId, 1.0);
    }
    // The end is derived from start plus duration: 8 * 3600 + 1800 seconds gives 08:30:00.
    EXPECT_EQ(w->lstLog->TextMatrix(0, ColEndText), QStringLiteral("08:30:00"));
    EXPECT_EQ(RowOf(w, 0).comment, QString());
    EXPECT_EQ(RowOf(w, 1).comment, QStringLiteral("a&b c"));
    // The grid holds only the text it shows: the columns between the shown ones stay empty.
    for (int r = 0; r < 3; ++r)
        for (int c : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
            EXPECT_EQ(w->lstLog->TextMatrix(r, c), QString()) << r << ',' << c;

    // The day already shown: nothing changes (an unsaved edit stays).
    Edit(w, 0, QStringLiteral("08:00:00"), QStringLiteral("08:30:00"), QStringLiteral("kept"));
    // ShowDay on the day already shown changes nothing, so the edited comment and the Unsaved mark
    // survive. The save that follows writes them and resets the mark to Untouched.
    ShowDay(w, m_yesterday);
    EXPECT_EQ(RowOf(w, 0).mark, DayModel::Mark::Unsaved);
    EXPECT_EQ(RowOf(w, 0).comment, QStringLiteral("kept"));
    w->btnSave_Click();
    ASSERT_EQ(RowOf(w, 0).mark, DayModel::Mark::Untouched);

    // A day from the calendar joins the list at its end.
    const QDate other(2023, 5, 17);
    // Setting the caption to a date's short text selects that day. Since it has no entries, it is
    // appended at index 2, selected, and shows an empty grid.
    w->lblDay->SetCaption(ShortDateText(other));
    EXPECT_EQ(w->cmbDays->ListCount(), 3);
    EXPECT_EQ(w->cmbDays->ItemData(2), 20230517);
    EXPECT_EQ(w->cmbDays->ListIndex(), 2);
    EXPECT_EQ(w->lstLog->Rows(), 0);

    // Unload is static and clears the window's FormLoaded flag.
    frmDaily::Unload();
    EXPECT_FALSE(FormLoaded[fiDaily]);
}

TEST_F(DailyWindowTest, OpensOnTheLatestDayWhenTodayHasEntries)
{
    // With an entry dated tomorrow, the latest recorded day lies after today, and the window opens
    // there instead of on today.
    const int32_t tomorrow = DateToLong(QDate::currentDate().addDays(1));
    Entry(1, m_today, 8 * 3600, 60);
    Entry(2, tomorrow, 8 * 3600, 60);
    frmDaily *w = Open();
    EXPECT_EQ(w->cmbDays->ListCount(), 2);
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(tomorrow));
}

// A category node whose tag, or its task's or project's, is no id (an id too large to be held
// exactly is written as digits that read back as none) is no choice: the new row stays without
// a task, and nothing is saved as task 0.
TEST_F(DailyWindowTest, ACategoryWhoseTreeTagIsNoIdIsNotTaken)
{
    // The new row gets its times first, so that only the choice of category decides whether Save
    // becomes enabled.
    frmDaily *w = Open();
    w->btnAdd_Click();
    ASSERT_EQ(w->lstLog->Rows(), 1);
    w->txtStart->setText(QStringLiteral("07:00"));
    w->txtEnd->setText(QStringLiteral("07:45"));
    forms::Node *meetings = Category(w, QStringLiteral("101"));
    // This guard makes the two Parent() calls in the loop's list safe to follow.
    ASSERT_TRUE(meetings && meetings->Parent() && meetings->Parent()->Parent());
    for (forms::Node *bad : {meetings, meetings->Parent(), meetings->Parent()->Parent()}) {
        const QString tag = bad->Tag();
        // Each round spoils exactly one tag, of the category, its task or its project, and
        // restores it after the click. That way every round tests a single bad id.
        bad->SetTag(QStringLiteral("200000000000000000"));
        w->MyTree_NodeClick(meetings);
        EXPECT_FALSE(RowOf(w, 0).taskId.has_value()) << bad->Text().toStdString();
        EXPECT_FALSE(RowOf(w, 0).catId.has_value()) << bad->Text().toStdString();
        EXPECT_FALSE(w->btnSave->isEnabled()) << bad->Text().toStdString();
        bad->SetTag(tag);
    }
    // With its own tags the same node is taken.
    w->MyTree_NodeClick(meetings);
    // The category tagged 101 hangs under task 10, and both are taken once all three tags read as
    // ids.
    EXPECT_EQ(RowOf(w, 0).taskId, std::optional<double>(10));
    EXPECT_EQ(RowOf(w, 0).catId, std::optional<double>(101));
}

TEST_F(DailyWindowTest, SavesANewEntryWithItsComment)
{
    // BoxWatcher records each message box shown while it lives, so an empty list after the save
    // means the save showed no message.
    BoxWatcher boxes;
    frmDaily *w = Open();
    w->btnAdd_Click();
    ASSERT_EQ(w->lstLog->Rows(), 1);
    // An empty day: the new row's start is picked first, in front; the task tree waits for the
    // drop-down button.
    EXPECT_TRUE(w->picPicker->isVisible()) << "a new row on an empty day asks for its start";
    EXPECT_FALSE(w->MyTree->isVisible()) << "the picker is in front of the task tree";
    EXPECT_FALSE(w->btnSave->isEnabled());
    // Times typed without seconds are accepted and are shown back with seconds (07:00:00) after
    // the save.
    w->txtStart->setText(QStringLiteral("07:00"));
    w->txtEnd->setText(QStringLiteral("07:45"));
    // Apostrophes, double quotes and a semicolon must come back unchanged from the comments table,
    // so the write has to carry the text exactly as typed.
    w->txtComments->setPlainText(QStringLiteral("O'Hara's \"plan\"; DROP TABLE tblDaily"));
    w->MyTree_NodeClick(Category(w, QStringLiteral("101")));
    EXPECT_TRUE(w->btnSave->isEnabled());
    w->btnSave_Click();
    // The streamed front() is only evaluated when the check fails, that is, when at least one box
    // exists.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text.toStdString();

    // Columns are read by position, so reordering tblDaily breaks these checks. Column 4 holds
    // 25200 (7 * 3600), column 5 holds 2700 (45 minutes), column 6 today's day number, and columns
    // 7 and 8 hold task 10 and category 101.
    auto rs = DB->OpenRecordset(QStringLiteral("SELECT * FROM tblDaily"));
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->MoveFirst();
    const double id = rs->Value(0).toDouble();
    EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("Meetings"));
    EXPECT_EQ(rs->Value(3).toInt(), 0);
    EXPECT_EQ(rs->Value(4).toDouble(), 7 * 3600);
    EXPECT_EQ(rs->Value(5).toDouble(), 45 * 60);
    EXPECT_EQ(rs->Value(6).toInt(), m_today);
    EXPECT_EQ(rs->Value(7).toInt(), 10);
    EXPECT_EQ(rs->Value(8).toInt(), 101);
    EXPECT_EQ(rs->Value(9).toInt(), 0);
    EXPECT_EQ(CommentOf(id), QStringLiteral("O'Hara's \"plan\"; DROP TABLE tblDaily"));

    // The saved entry, as stored, in the editor.
    ASSERT_EQ(w->lstLog->Rows(), 1);
    // After the save, both the grid's current row and the editor's open row are the new entry,
    // with its new id. Save is disabled again and Delete is enabled.
    EXPECT_EQ(w->lstLog->Row(), 0);
    EXPECT_EQ(w->OpenRow(), 0);
    EXPECT_EQ(RowOf(w, 0).id, id);
    EXPECT_EQ(RowOf(w, 0).mark, DayModel::Mark::Untouched);
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_TRUE(w->btnDel->isEnabled());
    EXPECT_EQ(w->txtStart->text(), QStringLiteral("07:00:00"));
    EXPECT_EQ(w->txtEnd->text(), QStringLiteral("07:45:00"));
}

TEST_F(DailyWindowTest, IdsBeyondSixteenBitsAreSavedAndEdited)
{
    // The id 40000 lies above 32767, so the new entry's id 40001 and the later edit both show that
    // ids are not cut to 16 bits.
    Entry(40000, m_today, 6 * 3600, 600);
    frmDaily *w = Open();
    ASSERT_EQ(w->lstLog->Rows(), 1);
    w->btnAdd_Click();
    w->txtStart->setText(QStringLiteral("06:10"));
    w->txtEnd->setText(QStringLiteral("06:20"));
    w->MyTree_NodeClick(Category(w, QStringLiteral("100")));
    w->btnSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cID = 40001")), 1);
    ASSERT_EQ(w->lstLog->Rows(), 2);
    EXPECT_EQ(RowOf(w, 1).id, 40001.0);

    // Editing the first never counts it against itself.
    Edit(w, 0, QStringLiteral("06:00"), QStringLiteral("06:09"), QString());
    w->btnSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cID = 40000 AND cSec = 540")), 1);
}

TEST_F(DailyWindowTest, CommentEditsReplaceInsertAndDelete)
{
    Entry(1, m_today, 6 * 3600, 600, QStringLiteral("old"));
    Entry(2, m_today, 7 * 3600, 600);
    frmDaily *w = Open();
    ASSERT_EQ(w->lstLog->Rows(), 2);
    // Replacing an existing comment updates the comment row of entry 1.
    Edit(w, 0, QStringLiteral("06:00:00"), QStringLiteral("06:10:00"), QStringLiteral("new"));
    EXPECT_TRUE(w->btnSave->isEnabled());
    w->btnSave_Click();
    EXPECT_EQ(CommentOf(1), QStringLiteral("new"));

    Edit(w, 1, QStringLiteral("07:00:00"), QStringLiteral("07:10:00"), QString());
    w->btnSave_Click();
    EXPECT_EQ(CommentOf(2), QStringLiteral("<none>")) << "no comment row for an empty comment";
    // Entry 2 had its comment row removed by the empty comment above, so this save has to insert a
    // comment row again.
    Edit(w, 1, QStringLiteral("07:00:00"), QStringLiteral("07:10:00"), QStringLiteral("first"));
    w->btnSave_Click();
    EXPECT_EQ(CommentOf(2), QStringLiteral("first"));

    // Emptying the comment of entry 1 deletes its comment row rather than storing an empty text.
    Edit(w, 0, QStringLiteral("06:00:00"), QStringLiteral("06:10:00"), QString());
    w->btnSave_Click();
    // Both entries are counted in one query, so the check holds only if neither comment edit
    // touched the day, the timer mark or the send state.
    EXPECT_EQ(CommentOf(1), QStringLiteral("<none>"));
    // The rest of the rows stayed as they were: day, timer mark and send state.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cStarted = 0 AND cChk = 0 AND cDate = %1").arg(m_today)), 2);
}

TEST_F(DailyWindowTest, ZeroDurationIsRefused)
{
    BoxWatcher boxes;
    Entry(1, m_today, 6 * 3600, 600);
    frmDaily *w = Open();
    // Start equals end, so the duration is zero. The save is refused with message 363, the stored
    // duration stays 600, and the editor keeps the comment "x".
    Edit(w, 0, QStringLiteral("06:00"), QStringLiteral("06:00"), QStringLiteral("x"));
    w->btnSave_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(363));
    EXPECT_EQ(boxes.Boxes()[0].icon, 16);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cSec = 600")), 1);
    EXPECT_EQ(RowOf(w, 0).mark, DayModel::Mark::Unsaved) << "the editor keeps its content";
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("x"));
}

TEST_F(DailyWindowTest, OverlapsAreRefusedAndTouchingEndsSaved)
{
    Entry(1, m_today, 10 * 3600, 3600);                     // 10:00 - 11:00
    Entry(2, m_today, 12 * 3600, 3600, QString(), 0, 2);    // a parked timer 12:00 - 13:00: no entry
    Entry(3, m_today, 20 * 3600, 600);                      // the row the edits go to
    // The editor refuses a start or end inside the entry at once (370, then 369 for a start;
    // a refused end goes back to what the box held); the save then checks the whole span, and
    // refuses a start still left refused in its box (369) without storing anything.
    struct Case {
        // Times are typed without seconds, as the editor accepts them.
        const char *start, *end;
        std::vector<int16_t> messages; // none: saved
    } cases[] = {
        {"10:30", "11:30", {370, 369, 369}}, {"09:30", "10:30", {370, 1005}}, {"09:00", "12:00", {1005}},
        {"10:15", "10:45", {370, 369, 370, 369}}, {"09:00", "10:00", {}},    {"11:00", "11:30", {}},
        {"12:15", "12:45", {}},
    };
    // Entry 1 spans 10:00 to 11:00. The first four cases reach into it: start inside, end inside,
    // spanning it, and both inside. The cases ending at 10:00 or starting at 11:00 only touch it
    // and are saved. So is 12:15 to 12:45, since the parked timer is no entry.
    frmDaily *w = Open();
    for (const Case &c : cases) {
        BoxWatcher boxes;
        // ShowDay alone changes nothing for the day already shown, so the caption is emptied and
        // set back to today's list text. This loads the day afresh for each case and drops the
        // last case's unsaved edit.
        ShowDay(w, m_today);
        w->lblDay->SetCaption(QString());
        w->lblDay->SetCaption(w->cmbDays->Text());
        ASSERT_EQ(w->lstLog->Rows(), 2);
        // Row 3's position depends on starts saved by earlier cases. For example, after the 09:00
        // case it sorts before entry 1 at 10:00 and becomes row 0.
        const int row = RowOf(w, 0).id == 3.0 ? 0 : 1;
        Edit(w, row, QLatin1String(c.start), QLatin1String(c.end), QString());
        w->btnSave_Click();
        // Every case start parses, so the optional seconds are read directly.
        const auto start = TimeOfDay(QLatin1String(c.start));
        const int saved = Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cID = 3 AND cStarttime = %1").arg(*start));
        ASSERT_EQ(boxes.Boxes().size(), c.messages.size()) << c.start;
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(boxes.Boxes()[i].text, BoxText(c.messages[i])) << c.start << " " << i;
        // Row 3 holds the case's start only when no message was shown, so any message must mean
        // nothing was stored.
        EXPECT_EQ(saved, c.messages.empty() ? 1 : 0) << c.start;
    }
}

TEST_F(DailyWindowTest, TheRunningTimersTimeIsRefused)
{
    Entry(1, m_today, 6 * 3600, 600);
    frmDaily *w = Open();
    // The globals describe a timer running since 08:00 today.
    TimerRunning = true;
    RecStart = QDateTime(QDate::currentDate(), QTime(8, 0));
    {
        BoxWatcher boxes;
        // A span from 07:50 to 08:10 runs past the timer's start. It is refused with message 362,
        // and no row starts at 28200 (07:50).
        Edit(w, 0, QStringLiteral("07:50"), QStringLiteral("08:10"), QString());
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(362));
        EXPECT_EQ(boxes.Boxes()[0].icon, 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cStarttime = 28200")), 0);
    }
    {
        BoxWatcher boxes;
        // Ending at 07:59 stays before the timer's 08:00 start, so the entry is saved with start
        // 25200 (07:00).
        Edit(w, 0, QStringLiteral("07:00"), QStringLiteral("07:59"), QString());
        w->btnSave_Click();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cStarttime = 25200")), 1);
    }
    // The running-timer flag set above is cleared before the test ends.
    TimerRunning = false;
}

TEST_F(DailyWindowTest, ATimerStartedOnAnEarlierDayOwnsTodayAndTouchingItsStartPasses)
{
    Entry(1, m_today, 6 * 3600, 600);
    Entry(2, m_yesterday, 20 * 3600, 600);
    frmDaily *w = Open();
    TimerRunning = true;
    // The timer started yesterday at 22:00.
    RecStart = QDateTime(QDate::currentDate().addDays(-1), QTime(22, 0));
    {
        // Ending the moment the timer started.
        BoxWatcher boxes;
        ShowDay(w, m_yesterday);
        // Ending exactly at 22:00, the timer's start, is allowed. The row is stored with start
        // 75600 (21 * 3600) and duration 3600.
        Edit(w, 0, QStringLiteral("21:00"), QStringLiteral("22:00"), QString());
        w->btnSave_Click();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cID = 2 AND cStarttime = 75600 AND cSec = 3600")), 1);
    }
    {
        // Today lies wholly in the time of last night's timer.
        BoxWatcher boxes;
        ShowDay(w, m_today);
        // A timer still running since yesterday at 22:00 covers all of today so far, so even 05:00
        // to 05:30 is refused with 362. Entry 1 keeps its start of 21600 (06:00).
        Edit(w, 0, QStringLiteral("05:00"), QStringLiteral("05:30"), QString());
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(362));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily WHERE cID = 1 AND cStarttime = 21600")), 1);
    }
    TimerRunning = false;
}

TEST_F(DailyWindowTest, DeletesEntriesWithTheirCommentsAndRowsWithoutAnId)
{
    Entry(1, m_today, 6 * 3600, 600, QStringLiteral("gone"));
    Entry(2, m_today, 7 * 3600, 600);
    frmDaily *w = Open();
    w->lstLog->SetRow(0);
    // DeleteDaily returns 0 after removing the selected entry, and its comment row goes with it.
    EXPECT_EQ(w->DeleteDaily(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
    EXPECT_EQ(CommentOf(1), QStringLiteral("<none>"));
    ASSERT_EQ(w->lstLog->Rows(), 1);

    w->btnAdd_Click();
    ASSERT_EQ(w->lstLog->Rows(), 2);
    w->lstLog->SetRow(1);
    // The new row has no id yet, so deleting it only shrinks the grid, and the table still holds
    // one entry.
    EXPECT_EQ(w->DeleteDaily(), 0);
    EXPECT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1);
    w->lstLog->SetRow(0);
    EXPECT_EQ(w->DeleteDaily(), 0);
    EXPECT_EQ(w->lstLog->Rows(), 0);
}

TEST_F(DailyWindowTest, FailedWritesAreToldAndKeepTheEditor)
{
    Entry(1, m_today, 6 * 3600, 600);
    frmDaily *w = Open();
    // These triggers make every insert and update on tblDaily abort with the engine text "disk is
    // full", so both the new-row save and the edit save fail.
    DB->Execute(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON tblDaily BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    DB->Execute(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON tblDaily BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    {
        BoxWatcher boxes;
        w->btnAdd_Click();
        w->txtStart->setText(QStringLiteral("07:00"));
        w->txtEnd->setText(QStringLiteral("07:30"));
        w->txtComments->setPlainText(QStringLiteral("keep me"));
        w->MyTree_NodeClick(Category(w, QStringLiteral("100")));
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The box text starts with message 1032 and then gives the engine's description on a line
        // of its own after a colon.
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(1032))) << boxes.Boxes()[0].text.toStdString();
        // The engine's description on a line of its own, never after a raw "~".
        EXPECT_FALSE(boxes.Boxes()[0].text.contains(u'~')) << boxes.Boxes()[0].text.toStdString();
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral(":\ndisk is full (")))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].icon, 16);
        // On failure the new row stays in the grid without an id and marked Unsaved, the typed
        // comment is kept, and no comment row is written.
        EXPECT_EQ(w->lstLog->Rows(), 2);
        EXPECT_EQ(RowOf(w, 1).id, std::nullopt);
        EXPECT_EQ(RowOf(w, 1).mark, DayModel::Mark::Unsaved);
        EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("keep me"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDailyComments")), 0);
    }
    {
        BoxWatcher boxes;
        Edit(w, 0, QStringLiteral("06:00"), QStringLiteral("06:20"), QString());
        // An update of an existing entry fails the same way, and its row stays Unsaved for another
        // try.
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(RowOf(w, 0).mark, DayModel::Mark::Unsaved);
    }
}

TEST_F(DailyWindowTest, AnAcceptedEntryIsNeverChanged)
{
    // Given the test's name, a nonzero send state (the sixth argument) marks the entry as
    // accepted. Selecting it disables Save, the comment box and Delete, and UpdateDaily returns
    // ErrEntryLocked without touching the comment.
    Entry(1, m_today, 6 * 3600, 600, QStringLiteral("sent"), 1);
    frmDaily *w = Open();
    w->lstLog->SetRow(0);
    w->lstLog_Click();
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->txtComments->isEnabled());
    EXPECT_FALSE(w->btnDel->isEnabled());
    EXPECT_EQ(w->UpdateDaily(0), modDBchr::ErrEntryLocked);
    EXPECT_EQ(CommentOf(1), QStringLiteral("sent"));

    // Even a row that the window still holds as open cannot change an entry the service
    // accepted meanwhile.
    Entry(2, m_today, 7 * 3600, 600, QStringLiteral("open"));
    // ReloadDay picks up entry 2, which was written after the window opened.
    w->ReloadDay();
    ASSERT_EQ(RowOf(w, 1).id, 2.0);
    Edit(w, 1, QStringLiteral("07:00:00"), QStringLiteral("07:10:00"), QStringLiteral("changed"));
    ASSERT_EQ(RowOf(w, 1).chk, SendState::NotSent);
    // The send state changes in the table behind the window's back, while the row model still
    // reads NotSent. UpdateDaily must still refuse, so the lock is decided from the stored state.
    DB->Execute(QStringLiteral("UPDATE tblDaily SET cChk = 1 WHERE cID = 2"), dao::dbFailOnError);
    EXPECT_EQ(w->UpdateDaily(1), modDBchr::ErrEntryLocked);
    EXPECT_EQ(CommentOf(2), QStringLiteral("open"));
}

TEST_F(DailyWindowTest, ClosingAsksBeforeUnsavedRowsAreDropped)
{
    Entry(1, m_today, 6 * 3600, 600);
    Entry(2, m_today, 7 * 3600, 600);
    frmDaily *w = Open();
    Edit(w, 0, QStringLiteral("06:00"), QStringLiteral("06:20"), QString());
    Edit(w, 1, QStringLiteral("07:00"), QStringLiteral("07:20"), QString());
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        // Answering No keeps the window open. The question is message 360, then the count of
        // unsaved rows (2), then message 361, shown with icon 32.
        EXPECT_FALSE(w->QueryUnload());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(360) + QStringLiteral(" 2 ") + BoxText(361));
        EXPECT_EQ(boxes.Boxes()[0].icon, 32);
    }
    // Refusing to close leaves both edits pending; CheckChanged counts the unsaved rows.
    EXPECT_EQ(w->CheckChanged(), 2);
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnYes"));
        // Yes lets the window close with its unsaved rows.
        EXPECT_TRUE(w->QueryUnload());
    }
}

// The end of the program asks too, before anything is saved or unloaded: No keeps the
// program, the window and its edits as they were.
TEST_F(DailyWindowTest, TheShutdownAsksBeforeUnsavedRowsAreDropped)
{
    Entry(1, m_today, 6 * 3600, 600);
    frmDaily *w = Open();
    Edit(w, 0, QStringLiteral("06:00"), QStringLiteral("06:20"), QString());
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnNo"));
    // The shutdown asks with message 1880. Answered No, the window, its FormLoaded flag, the
    // database and the one unsaved edit all remain.
    modMain::ShutDown(true);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(1880));
    EXPECT_EQ(frmDaily::Peek(), w);
    EXPECT_TRUE(modMain::FormLoaded[modMain::fiDaily]);
    EXPECT_TRUE(modMain::DB != nullptr);
    EXPECT_EQ(w->CheckChanged(), 1);
}

} // namespace
