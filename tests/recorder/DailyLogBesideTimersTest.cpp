// The daily log open beside the timers: an entry the timers write shows in the daily log at
// once, whichever way the timer was stopped, and what the person is doing in the daily log
// (edits not saved yet, the selected row, the open editor) goes on as it was.
#include "tests/recorder/RecorderFixture.h"
#include "tests/support/TimerRows.h"

#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/forms/Forms.h"
#include "timelog/frmDaily.h"
#include "ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace modMain;

namespace {

constexpr int32_t kDay = 20260310;   // the fixture's clock: 10:00 on this day
constexpr double kEntry = 500;      // an entry of that day, stored before

class DailyLogBesideTimers : public rectest::RecorderTest {
protected:
    void TearDown() override
    {
        frmDaily::Unload();
        RecorderTest::TearDown();
    }

    // The daily log as its toolbar entry opens it, showing the clock's day.
    frmDaily *OpenDailyLog()
    {
        frmMain::Get()->btn_MouseUp(1);
        QApplication::processEvents();
        frmDaily *d = frmDaily::Peek();
        EXPECT_NE(d, nullptr);
        if (!d)
            return nullptr;
        const int16_t item = FindComboData(kDay, d->cmbDays);
        EXPECT_GE(item, 0);
        d->cmbDays->SetListIndex(item);
        return d;
    }

    static forms::Node *Category(frmDaily *d, const QString &tag)
    {
        for (int i = 1; i <= d->MyTree->Count(); ++i)
            if (d->MyTree->Nodes(i)->Tag() == tag && NodeLevel(d->MyTree->Nodes(i)) == 2)
                return d->MyTree->Nodes(i);
        return nullptr;
    }

    static void OpenRow(frmDaily *d, int row)
    {
        d->lstLog->SetRow(row);
        d->lstLog_Click();
    }

    // The rows as the grid shows them: "start-end name", the name cell only for entries.
    static QStringList Shown(frmDaily *d)
    {
        QStringList rows;
        for (int r = 0; r < d->lstLog->Rows(); ++r)
            rows << d->lstLog->TextMatrix(r, 14) + u'-' + d->lstLog->TextMatrix(r, 15) + u' '
                        + d->lstLog->TextMatrix(r, 2);
        return rows;
    }
};

TEST_F(DailyLogBesideTimers, AnEntryTheTimersSaveShowsAtOnceAndTheEditsGoOn)
{
    struct Case {
        const char *how;
        std::function<void()> save;   // ends the running Meetings timer with a save
    };
    const std::vector<Case> cases{
        {"Stop", [&] { ClickRow(0); Click(w->btnStop); }},
        {"another start", [&] { ClickRow(1); Click(w->btnStart); }},
        {"hot key", [&] { w->m_Hotkey_Hotkey(); }},
        {"the exit's saving answer",
         [&] {
             // Stopped without a save, then recorded as the exit records it; the exit goes no
             // further.
             w->StopAction(w->GetRunning(), false);
             ASSERT_EQ(w->Timers().ParkForExit(TimerModel::HeldSegments::Record), 0);
             w->Timers().ResumeParking();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Two timers at rest at 10:00, beside one stored entry of the day.
        if (w->GetRunning() >= 0)
            w->StopAction(w->GetRunning(), false);
        testenv::ClearTimerRows(w);
        AddMeetings();
        AddMail();
        now = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
        DB->Execute("DELETE FROM tblDaily");
        DB->Execute("DELETE FROM tblDailyComments");
        AddEntry(kEntry, "Drawing", 0, 8 * 3600, 1800, kDay, 100, 1001);
        frmDaily *d = OpenDailyLog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->lstLog->Rows(), 1);

        // The stored entry given a comment, then a new entry on its way: an activity and a
        // comment, not saved, open in the editor.
        OpenRow(d, 0);
        d->txtComments->setPlainText("kept");
        d->btnAdd_Click();
        ASSERT_EQ(d->OpenRow(), 1);
        d->MyTree_NodeClick(Category(d, "1000"));
        d->txtComments->setPlainText("mine");
        ASSERT_EQ(d->CheckChanged(), 2);

        // Meetings runs a minute from 10:00 and is saved.
        ClickRow(0);
        Click(w->btnStart);
        Advance(60);
        c.save();
        const auto stored = Entries("WHERE cID <> 500");
        ASSERT_EQ(stored.size(), 1u);

        // The daily log shows it, read as a reading of the day shows it.
        const int timerRow = ui::RowOfStored(d->Day(), stored[0].id);
        ASSERT_GE(timerRow, 0) << Shown(d).join(" | ").toStdString();
        EXPECT_EQ(d->lstLog->TextMatrix(timerRow, 14), "10:00:00");
        EXPECT_EQ(d->lstLog->TextMatrix(timerRow, 15), "10:01:00");
        EXPECT_EQ(d->lstLog->TextMatrix(timerRow, 2), "Meetings");
        EXPECT_EQ(RowOf(d, timerRow).mark, DayModel::Mark::Untouched);
        ASSERT_EQ(d->lstLog->Rows(), 3) << Shown(d).join(" | ").toStdString();

        // The edits stay, the new row stays selected and open, its editor as the person left it.
        const int entryRow = ui::RowOfStored(d->Day(), kEntry);
        ASSERT_GE(entryRow, 0);
        EXPECT_EQ(RowOf(d, entryRow).comment, "kept");
        EXPECT_TRUE(RowOf(d, entryRow).HasUnsavedEdits());
        const int newRow = d->OpenRow();
        ASSERT_GE(newRow, 0);
        EXPECT_FALSE(RowOf(d, newRow).id.has_value());
        EXPECT_EQ(RowOf(d, newRow).comment, "mine");
        EXPECT_EQ(RowOf(d, newRow).startText, "08:30:00");
        EXPECT_EQ(d->lstLog->Row(), newRow);
        EXPECT_EQ(d->txtComments->toPlainText(), "mine");
        EXPECT_EQ(d->txtStart->text(), "08:30:00");
        EXPECT_EQ(d->lTask->Caption(), "Design");
        EXPECT_TRUE(d->btnSave->isEnabled());
        EXPECT_EQ(d->CheckChanged(), 2);

        // Saved now, the new entry stands beside the timer's.
        Click(d->btnSave);
        EXPECT_EQ(Entries().size(), 3u);
        frmDaily::Unload();
    }
}

// An entry of another day leaves the shown day as it is; one of the shown day takes its time
// from the free time shown, and the free stretch open in the editor stays open where it starts.
TEST_F(DailyLogBesideTimers, AnEntryOfAnotherDayLeavesTheShownDayAndFreeTimeMakesRoom)
{
    AddMeetings();
    AddEntry(kEntry, "Drawing", 0, 8 * 3600, 1800, kDay, 100, 1001);
    frmDaily *d = OpenDailyLog();
    ASSERT_NE(d, nullptr);
    d->mnuLogs_FreeBusy->trigger();
    ASSERT_TRUE(d->mnuLogs_FreeBusy->isChecked());
    // The entry, then the free rest of the working day.
    const QStringList before = Shown(d);
    ASSERT_GE(before.size(), 2);
    const int freeRow = d->lstLog->Rows() - 1;
    OpenRow(d, freeRow);
    ASSERT_EQ(d->OpenRow(), freeRow);
    const QString freeStart = RowOf(d, freeRow).startText;

    // The day after.
    now = QDateTime(QDate(2026, 3, 11), QTime(15, 0));
    ClickRow(0);
    Click(w->btnStart);
    Advance(600);
    Click(w->btnStop);
    EXPECT_EQ(Shown(d), before);
    EXPECT_EQ(d->OpenRow(), freeRow);

    // The shown day.
    now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
    ClickRow(0);
    Click(w->btnStart);
    Advance(1800);
    Click(w->btnStop);
    const QStringList after = Shown(d);
    EXPECT_TRUE(after.contains("12:00:00-12:30:00 Meetings")) << after.join(" | ").toStdString();
    EXPECT_EQ(after.size(), before.size() + 2) << "the free stretch split around the entry";
    ASSERT_GE(d->OpenRow(), 0);
    EXPECT_EQ(RowOf(d, d->OpenRow()).startText, freeStart);
    EXPECT_FALSE(RowOf(d, d->OpenRow()).id.has_value());
    EXPECT_EQ(d->lstLog->Row(), d->OpenRow());
    EXPECT_EQ(d->txtStart->text(), freeStart);
}

} // namespace
