// The display of the timers window: the edit panel of the selected row, the digits, the row
// pictures, marks and colours, and the running time in the minimised main window's caption.
#include "tests/recorder/RecorderFixture.h"
#include "tests/support/TimerRows.h"

#include "frame/frmMain.h"
#include "base/modMain.h"
#include "resources/Pictures.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace modMain;
using namespace rectest;
using C = frmStart;

namespace {

// The digit a digit image shows, by comparing its picture with the ten digit pictures.
int Shown(const QLabel *image)
{
    const QImage img = image->pixmap().toImage();
    for (int d = 0; d < 10; ++d)
        if (img == res::Picture(216 + d).toImage())
            return d;
    return -1;
}

QString Digits(const frmStart *w)
{
    QString s;
    for (const auto *pair : {&w->hr, &w->mn, &w->sc}) {
        if (!s.isEmpty())
            s += ':';
        s += QString::number(Shown((*pair)[0])) + QString::number(Shown((*pair)[1]));
    }
    return s;
}

} // namespace

class TimerDisplay : public RecorderTest {};

TEST_F(TimerDisplay, EveryDigitPictureExistsAtItsSizeAndTheWindowStartsAtZero)
{
    for (int d = 0; d < 10; ++d) {
        const QPixmap p = res::Picture(216 + d);
        ASSERT_FALSE(p.isNull()) << d;
        EXPECT_EQ(p.size(), QSize(16, 24));
    }
    for (const char *name : {"CLOCK", "SAVE", "STOP", "NORMAL"})
        EXPECT_EQ(res::Picture(name).size(), QSize(16, 16)) << name;
    w->LoadDigitPictures();
    EXPECT_EQ(Digits(w), "00:00:00");
}

TEST_F(TimerDisplay, ARowNeverStartedShowsZeroTimeAndNotStartedYet)
{
    AddMeetings();
    testenv::EditTimerRow(w, 0, [](TimerModel::Row &t) { t.comment = "prepared"; });
    ClickRow(0);
    EXPECT_EQ(Digits(w), "00:00:00");
    EXPECT_EQ(w->lStart1->Caption(), GetLangString(83));
    EXPECT_EQ(w->lProj->Caption(), "Website");
    EXPECT_EQ(w->lTask->Caption(), "Design");
    EXPECT_EQ(w->txtComments->toPlainText(), "prepared");
    EXPECT_TRUE(w->btnStart->isEnabled());
    EXPECT_FALSE(w->btnStop->isEnabled());
    EXPECT_FALSE(w->btnCancel->isEnabled());
    EXPECT_TRUE(w->btnUnload->isEnabled());
    EXPECT_TRUE(w->btnDown->isEnabled());
    EXPECT_FALSE(w->tmr->isActive());
}

TEST_F(TimerDisplay, AStoppedRowShowsItsStoredSeconds)
{
    struct Case {
        const char *secs;
        const char *digits;
    };
    for (const Case &c : {Case{"3725", "01:02:05"}, Case{"0", "00:00:00"}, Case{"59", "00:00:59"},
                          Case{"60", "00:01:00"}, Case{"359999", "99:59:59"}}) {
        testenv::ClearTimerRows(w);
        AddMeetings();
        testenv::EditTimerRow(w, 0, [&](TimerModel::Row &t) {
            t.start = 36000;
            t.day = 20260310;
            t.secs = QString::fromLatin1(c.secs).toDouble();
        });
        ClickRow(0);
        EXPECT_EQ(Digits(w), c.digits) << c.secs;
        EXPECT_EQ(TimerOf(w, 0).secs, QString::fromLatin1(c.secs).toDouble());
        EXPECT_EQ(w->lStart1->Caption(), GeneralDateText(QDateTime(QDate(2026, 3, 10), QTime(10, 0))));
    }
}

TEST_F(TimerDisplay, ARunningRowIsCountedFromItsStartAndTheMinimisedMainWindowShowsTheTime)
{
    AddMeetings();
    ClickRow(0);
    Click(w->btnStart);
    Advance(36000);
    w->tmr_Timer();
    EXPECT_EQ(Digits(w), "10:00:00");
    EXPECT_EQ(TimerOf(w, 0).secs, 36000.0);

    frmMain *main = frmMain::Get();
    EXPECT_EQ(main->windowTitle(), "Tarvelo Desktop Companion");
    main->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(main->isMinimized());
    Advance(3600 * 90 + 65);   // 100 hours and 65 seconds in all
    w->tmr_Timer();
    EXPECT_EQ(Digits(w), "10:01:05");   // the tens and units of 100 hours
    EXPECT_EQ(main->windowTitle(), "100:01:05");

    main->showNormal();
    QApplication::processEvents();
    w->tmr_Timer();
    EXPECT_EQ(main->windowTitle(), "Tarvelo Desktop Companion");
}

TEST_F(TimerDisplay, TheMainWindowKeepsItsTitleWhileNothingRuns)
{
    AddMeetings();
    testenv::EditTimerRow(w, 0, [](TimerModel::Row &t) {
        t.day = 20260310;
        t.start = 100;
        t.secs = 3725;
    });
    frmMain *main = frmMain::Get();
    main->showMinimized();
    QApplication::processEvents();
    w->lstTimers->SetRow(0);
    w->DoClick();
    EXPECT_EQ(main->windowTitle(), "Tarvelo Desktop Companion");
    main->showNormal();
}

TEST_F(TimerDisplay, AClockSetBackShowsNoTimeRatherThanANegativeOne)
{
    AddMeetings();
    ClickRow(0);
    Click(w->btnStart);
    Advance(-120);
    w->tmr_Timer();
    EXPECT_EQ(Digits(w), "00:00:00");
    EXPECT_EQ(TimerOf(w, 0).secs, 0.0);
    Advance(10);
    Click(w->btnStop);
    const auto e = Entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].secs, 0);
}

TEST_F(TimerDisplay, TheButtonsFollowTheSelectedRow)
{
    // a row with a category whose last segment was cancelled
    AddMeetings();
    ClickRow(0);
    Click(w->btnStart);
    Advance(5);
    Click(w->btnCancel);
    // a quick-record row (no category), running, and later stopped
    Click(w->btnQ);

    struct Expect {
        int row;
        bool start, stop, cancel, unload;
    };
    ClickRow(1);   // running, no category
    for (const Expect &x : {Expect{1, false, false, true, false}, Expect{0, true, true, false, true}}) {
        ClickRow(x.row);
        EXPECT_EQ(w->btnStart->isEnabled(), x.start) << x.row;
        EXPECT_EQ(w->btnStop->isEnabled(), x.stop) << x.row;
        EXPECT_EQ(w->btnCancel->isEnabled(), x.cancel) << x.row;
        EXPECT_EQ(w->btnUnload->isEnabled(), x.unload) << x.row;
    }
    // the tick runs only while the running row is the selected one
    EXPECT_FALSE(w->tmr->isActive());
    ClickRow(1);
    EXPECT_TRUE(w->tmr->isActive());
    Click(w->btnCancel);
    ClickRow(1);
    EXPECT_FALSE(w->btnStop->isEnabled());   // mark 3, but no category
    EXPECT_FALSE(w->tmr->isActive());
}

// A timer chosen with the arrow keys is shown as a click shows it: the panels and the buttons
// speak of the highlighted row, which is the one Start and Stop act on.
TEST_F(TimerDisplay, TheKeysChooseATimerAsAClickDoes)
{
    AddMeetings();
    AddMail();
    ClickRow(0);
    Click(w->btnStart);
    Advance(5);
    Click(w->btnCancel);   // its time kept for Stop
    ClickRow(1);
    Click(w->btnStart);    // Mail runs
    ASSERT_EQ(w->lProj->Caption(), QStringLiteral("Office"));

    struct Step {
        int key;
        int row;
        const char *project;
        bool start, stop, cancel;
    };
    for (const Step &s : {Step{Qt::Key_Up, 0, "Website", true, true, false}, Step{Qt::Key_Down, 1, "Office", false, true, true}}) {
        QTest::keyClick(w->lstTimers, Qt::Key(s.key));
        QApplication::processEvents();
        ASSERT_EQ(w->lstTimers->Row(), s.row);
        EXPECT_EQ(w->lProj->Caption(), QString::fromLatin1(s.project)) << s.row;
        EXPECT_EQ(w->btnStart->isEnabled(), s.start) << s.row;
        EXPECT_EQ(w->btnStop->isEnabled(), s.stop) << s.row;
        EXPECT_EQ(w->btnCancel->isEnabled(), s.cancel) << s.row;
    }
}

TEST_F(TimerDisplay, TheSelectedRowsSecondsStayUntouchedWhileAnotherIsShownAndCatchUpWhenShownAgain)
{
    AddMeetings();
    AddMail();
    ClickRow(0);
    Click(w->btnStart);
    Advance(10);
    w->tmr_Timer();
    ClickRow(1);
    Advance(50);
    w->tmr_Timer();   // a tick that might still arrive draws the shown row
    EXPECT_EQ(TimerOf(w, 0).secs, 10.0);
    ClickRow(0);
    EXPECT_EQ(TimerOf(w, 0).secs, 60.0);
    EXPECT_EQ(Digits(w), "00:01:00");
}

TEST_F(TimerDisplay, SetColorsAndPicsMarksEveryRowByItsStateAndKeepsTheSelection)
{
    // rows: 0 running, 1 saved, 2 cancelled (unsaved), 3 never started, 4 start "0"
    for (int i = 0; i < 5; ++i)
        AddTimer("Meetings", 1000 + i, "Design", 100, "Website", 10);
    auto set = [&](int r, const char *state, const char *id, const char *start) {
        const auto number = [](const char *text) {
            return *text ? std::optional<double>(QString::fromLatin1(text).toDouble()) : std::nullopt;
        };
        testenv::EditTimerRow(w, r, [&](TimerModel::Row &t) {
            t.state = int16_t(number(state).value_or(0));
            t.id = number(id);
            t.start = number(start);
        });
        // A stale look, which the repaint replaces.
        w->lstTimers->SetCellPictureAt(r, C::colPic, res::Picture(QStringLiteral("QUEST")));
    };
    set(0, "1", "", "100");
    set(1, "0", "12", "100");
    set(2, "0", "", "100");
    set(3, "0", "", "");
    set(4, "0", "", "0");
    w->lstTimers->SetRow(3);
    // A placeholder column keeps its colour: it is not painted.
    constexpr int kPlaceholder = 8;
    w->lstTimers->SetCellBackColorAt(2, kPlaceholder, 0x123456);

    w->SetColorsAndPics(C::kRunColor, C::kOtherColor, 0);
    struct Expect {
        int16_t mark;
        const char *picture;
    };
    const Expect expect[5] = {{TimerModel::MarkRunning, "CLOCK"},
                              {TimerModel::MarkSaved, "SAVE"},
                              {TimerModel::MarkUnsaved, "STOP"},
                              {TimerModel::MarkIdle, "NORMAL"},
                              {TimerModel::MarkIdle, "NORMAL"}};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(TimerOf(w, r).RowMark(), expect[r].mark) << r;
        EXPECT_EQ(w->lstTimers->CellPictureAt(r, C::colPic).toImage(), res::Picture(expect[r].picture).toImage()) << r;
        EXPECT_EQ(w->lstTimers->CellBackColorAt(r, C::colPic), r == 0 ? C::kRunColor : C::kOtherColor) << r;
        EXPECT_EQ(w->lstTimers->CellBackColorAt(r, C::colName), r == 0 ? C::kRunColor : C::kOtherColor) << r;
    }
    EXPECT_EQ(w->lstTimers->CellBackColorAt(2, kPlaceholder), 0x123456);
    EXPECT_EQ(w->lstTimers->Row(), 3);

    // Given another row, the running row keeps the running colour only in its picture cell.
    w->SetColorsAndPics(C::kRunColor, C::kOtherColor, 1);
    EXPECT_EQ(w->lstTimers->CellBackColorAt(0, C::colPic), C::kRunColor);
    EXPECT_EQ(w->lstTimers->CellBackColorAt(0, C::colName), C::kOtherColor);
    EXPECT_EQ(TimerOf(w, 0).RowMark(), TimerModel::MarkRunning);
}
