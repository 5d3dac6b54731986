// The day of the daily log without its window: a real database, entries written into it with
// plain statements, and the day's rows edited, saved, deleted, given their free time and sent
// through the model alone (the service answering through a stand-in sender).
#include "tests/store_queries/StoreFixture.h"

#include "base/modMain.h"
#include "timelog/DailyRules.h"
#include "timelog/DayModel.h"

#include <QDate>
#include "tests/support/SendStates.h"

using namespace dailyrules;
using storetest::StoreFixture;

namespace {

constexpr double H = 3600;
// The send states as stored.
constexpr int16_t NotSent = 0, Sent = 1, Resend = 2, Rejected = 3;
constexpr int32_t kDay = 20240105;       // a Friday long past
constexpr int32_t kBefore = 20240104;
constexpr int32_t kAfter = 20240106;

const DayModel::Pick kDrawing{8, QStringLiteral("Drawing"), 7, QStringLiteral("Design"), 1, QStringLiteral("Alpha")};

class DayModelTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        modMain::WorkDayStart = 9 * H;
        modMain::WorkDayEnd = 17 * H;
        // The task of every entry written here (7) belongs to project 1.
        Exec(QStringLiteral("INSERT INTO tblProjects VALUES (1, 1, 'Alpha', 0, 0)"));
        Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (7, 1, 'Design', 1, 0, 0)"));
    }
    void TearDown() override
    {
        modMain::WorkDayStart = 32400;
        modMain::WorkDayEnd = 61200;
        StoreFixture::TearDown();
    }

    static void Entry(double id, int32_t day, double start, double sec, int chk = 0, const QString &comment = QString())
    {
        AddDaily(id, 1, day, start, sec, chk);
        if (!comment.isEmpty())
            Exec(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, 1, ?)"), {id, comment});
    }
    // The stored start and length of an entry as "start+sec", "<none>" when it is gone.
    static QString Stored(double id)
    {
        const QVariant start = Scalar(QStringLiteral("SELECT cStarttime FROM tblDaily WHERE cID = ?"), {id});
        if (!start.isValid())
            return QStringLiteral("<none>");
        const QVariant sec = Scalar(QStringLiteral("SELECT cSec FROM tblDaily WHERE cID = ?"), {id});
        return QStringLiteral("%1+%2").arg(start.toDouble()).arg(sec.toDouble());
    }
    // The rows as "start-end" of their texts, free rows marked with "+".
    static QString RowsOf(const DayModel &day)
    {
        QStringList out;
        for (int r = 0; r < day.Rows(); ++r)
            out << (day.At(r).taskId ? QString() : QStringLiteral("+")) + day.At(r).startText + u'-' + day.At(r).endText;
        return out.join(u' ');
    }
    // The row of an entry.
    static int RowOf(const DayModel &day, double id)
    {
        for (int r = 0; r < day.Rows(); ++r)
            if (day.At(r).id == std::optional<double>(id))
                return r;
        return -1;
    }
};

// ---- saving ------------------------------------------------------------------------------------------

TEST_F(DayModelTest, ASaveWritesExactlyTheTimesTheRowShows)
{
    Entry(1, kDay, 9 * H, H, 0, QStringLiteral("old"));
    Entry(2, kDay, 23 * H, 1.5 * H);   // ends on the next day at 00:30
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    ASSERT_EQ(RowsOf(day), QStringLiteral("09:00:00-10:00:00 23:00:00-00:30:00"));

    struct Case {
        const char *what;
        double id;
        const char *start;   // nullptr: left as it is
        const char *end;
        QString stored;
    } cases[] = {
        {"a later start", 1, "09:30", nullptr, QStringLiteral("34200+1800")},
        {"a later end", 1, nullptr, "10:45", QStringLiteral("34200+4500")},
        {"both, picked to the minute", 1, "08:05", "08:50", QStringLiteral("29100+2700")},
        {"an end still on the next day", 2, nullptr, "00:15", QStringLiteral("82800+4500")},
        {"an entry past midnight keeps its next-day end", 2, "23:30", nullptr, QStringLiteral("84600+2700")},
    };
    for (const Case &c : cases) {
        const int row = RowOf(day, c.id);
        ASSERT_GE(row, 0) << c.what;
        if (c.start) {
            ASSERT_EQ(day.SetStart(row, QString::fromLatin1(c.start)), DayModel::TimeEdit::Taken) << c.what;
        }
        if (c.end) {
            ASSERT_EQ(day.SetEnd(row, QString::fromLatin1(c.end)), DayModel::TimeEdit::Taken) << c.what;
        }
        EXPECT_EQ(day.At(row).mark, DayModel::Mark::Unsaved) << c.what;
        const auto saved = day.Save(row, false, QDateTime());
        ASSERT_EQ(saved.kind, DayModel::SaveResult::Saved) << c.what;
        EXPECT_EQ(saved.id, c.id) << c.what;
        EXPECT_EQ(Stored(c.id), c.stored) << c.what;
        EXPECT_EQ(day.UnsavedRows(), 0) << c.what;
    }
    // A comment alone changes no time, and the comment goes with the entry.
    day.SetComment(RowOf(day, 1), QStringLiteral("new"));
    ASSERT_EQ(day.Save(RowOf(day, 1), false, QDateTime()).kind, DayModel::SaveResult::Saved);
    EXPECT_EQ(Stored(1), QStringLiteral("29100+2700"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cComments FROM tblDailyComments WHERE cID = 1")).toString(),
              QStringLiteral("new"));
}

TEST_F(DayModelTest, ANewEntryIsSavedWithItsPickAndTheOtherRowsKeepTheirEdits)
{
    Entry(1, kDay, 9 * H, H);
    Entry(2, kDay, 11 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    day.SetComment(0, QStringLiteral("typed, not saved"));

    // After the last entry, an hour long; a row without a task cannot be saved.
    const DayModel::NewEntry added = day.AddEntry();
    ASSERT_EQ(added.row, 2);
    EXPECT_FALSE(added.emptyDay);
    EXPECT_EQ(RowsOf(day), QStringLiteral("09:00:00-10:00:00 11:00:00-12:00:00 +12:00:00-13:00:00"));
    EXPECT_EQ(day.Save(2, false, QDateTime()).kind, DayModel::SaveResult::NotSavable);
    EXPECT_EQ(day.AddEntry().row, 2) << "the row not saved yet is opened again";

    day.PickCategory(2, kDrawing);
    ASSERT_EQ(day.SetEnd(2, QStringLiteral("12:20")), DayModel::TimeEdit::Taken);
    const auto saved = day.Save(2, false, QDateTime());
    ASSERT_EQ(saved.kind, DayModel::SaveResult::Saved);
    EXPECT_EQ(Stored(saved.id), QStringLiteral("43200+1200"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cName FROM tblDaily WHERE cID = ?"), {saved.id}).toString(),
              QStringLiteral("Drawing"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDaily WHERE cID = ?"), {saved.id}).toInt(), 0);

    // The day read again: the other row's unsaved comment stays with its entry.
    ASSERT_EQ(day.Rows(), 3);
    EXPECT_EQ(day.At(0).comment, QStringLiteral("typed, not saved"));
    EXPECT_EQ(day.At(0).mark, DayModel::Mark::Unsaved);
    EXPECT_EQ(day.At(2).id, std::optional<double>(saved.id));
    EXPECT_EQ(day.UnsavedRows(), 1);
}

TEST_F(DayModelTest, ARefusedStartOrEndIsNeverSaved)
{
    Entry(1, kDay, 9 * H, H);
    Entry(2, kDay, 11 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);

    // Inside the other entry: the row keeps what it had, and the save writes that.
    EXPECT_EQ(day.SetStart(1, QStringLiteral("09:30")), DayModel::TimeEdit::Refused);
    EXPECT_EQ(day.SetEnd(0, QStringLiteral("11:30")), DayModel::TimeEdit::Refused);
    EXPECT_EQ(day.SetStart(1, QStringLiteral("9.30")), DayModel::TimeEdit::NotATime);
    EXPECT_EQ(RowsOf(day), QStringLiteral("09:00:00-10:00:00 11:00:00-12:00:00"));
    EXPECT_EQ(day.UnsavedRows(), 0);
    // A pick after the refusal takes the row's own times.
    day.PickCategory(1, kDrawing);
    ASSERT_EQ(day.Save(1, false, QDateTime()).kind, DayModel::SaveResult::Saved);
    EXPECT_EQ(Stored(2), QStringLiteral("39600+3600"));

    // An end before the start gives no length, and no length is not saved.
    EXPECT_EQ(day.SetEnd(0, QStringLiteral("08:00")), DayModel::TimeEdit::TakenAtStart);
    EXPECT_EQ(day.At(0).endText, QStringLiteral("09:00:00"));
    const auto zero = day.Save(0, false, QDateTime());
    EXPECT_EQ(zero.kind, DayModel::SaveResult::ZeroLength);
    EXPECT_EQ(zero.message, 363);
    EXPECT_EQ(Stored(1), QStringLiteral("32400+3600"));

    // An entry the service has accepted does not change at all.
    Entry(3, kDay, 14 * H, H, Sent);
    ASSERT_EQ(day.Load(kDay), 0);
    EXPECT_EQ(day.SetStart(2, QStringLiteral("14:30")), DayModel::TimeEdit::Ignored);
    day.SetComment(2, QStringLiteral("x"));
    day.PickCategory(2, kDrawing);
    EXPECT_EQ(day.At(2).mark, DayModel::Mark::Untouched);
    EXPECT_EQ(day.Save(2, false, QDateTime()).kind, DayModel::SaveResult::NotSavable);
}

TEST_F(DayModelTest, AFailingOverlapCheckTellsTheEnginesOwnNumber)
{
    Entry(1, kDay, 9 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    day.PickCategory(0, kDrawing);
    ASSERT_EQ(day.SetStart(0, QStringLiteral("09:30")), DayModel::TimeEdit::Taken);
    // The overlap check reads the entries through a table that is gone.
    Exec(QStringLiteral("ALTER TABLE tblDaily RENAME TO tblDailyAway"));
    int16_t rule = -1;
    QString text;
    const int32_t engine = modDBchr::DayOverlapRule(kDay, 9.5 * H, 10.5 * H, 1, rule, &text);
    ASSERT_NE(engine, 0);
    ASSERT_NE(engine, 3043) << "the planted failure must be one the engine numbers itself";

    const auto failed = day.Save(0, false, QDateTime());
    EXPECT_EQ(failed.kind, DayModel::SaveResult::Failed);
    EXPECT_EQ(failed.error, engine);
    EXPECT_EQ(failed.errorText, text);
    Exec(QStringLiteral("ALTER TABLE tblDailyAway RENAME TO tblDaily"));
    EXPECT_EQ(Stored(1), QStringLiteral("32400+3600"));
}

// The day's entries: one of the day before running until 02:00, 09:00-10:00, 23:00 until 00:30
// of the next day, and one of the next day 00:45-01:15.
TEST_F(DayModelTest, OverlapsAcrossMidnightAreRefusedAndTouchingEndsPass)
{
    Entry(1, kBefore, 22 * H, 4 * H);
    Entry(2, kDay, 9 * H, H);
    Entry(3, kDay, 23 * H, 1.5 * H);
    Entry(4, kAfter, 0.75 * H, 0.5 * H);
    struct Case {
        const char *what;
        double id;
        const char *start;
        const char *end;
        DayModel::TimeEdit startEdit, endEdit;
        DayModel::SaveResult::Kind save;
        int16_t rule;
    } cases[] = {
        {"a start inside yesterday's entry", 2, "01:00", nullptr, DayModel::TimeEdit::Refused,
         DayModel::TimeEdit::Taken, DayModel::SaveResult::Saved, 0},
        {"a start where yesterday's ends", 2, "02:00", "03:00", DayModel::TimeEdit::Taken, DayModel::TimeEdit::Taken,
         DayModel::SaveResult::Saved, 0},
        {"an end where the late entry starts", 2, "22:00", "23:00", DayModel::TimeEdit::Taken,
         DayModel::TimeEdit::Taken, DayModel::SaveResult::Saved, 0},
        {"an end inside the next day's entry", 3, nullptr, "00:50", DayModel::TimeEdit::Taken,
         DayModel::TimeEdit::Refused, DayModel::SaveResult::Saved, 0},
        {"an end where the next day's entry starts", 3, nullptr, "00:45", DayModel::TimeEdit::Taken,
         DayModel::TimeEdit::Taken, DayModel::SaveResult::Saved, 0},
        {"a span covering the next day's entry", 3, nullptr, "01:30", DayModel::TimeEdit::Taken,
         DayModel::TimeEdit::Taken, DayModel::SaveResult::Overlap, 3},
    };
    for (const Case &c : cases) {
        DayModel day;
        ASSERT_EQ(day.Load(kDay), 0);
        const int row = RowOf(day, c.id);
        const QString before = Stored(c.id);
        if (c.start) {
            EXPECT_EQ(day.SetStart(row, QString::fromLatin1(c.start)), c.startEdit) << c.what;
        }
        if (c.end) {
            EXPECT_EQ(day.SetEnd(row, QString::fromLatin1(c.end)), c.endEdit) << c.what;
        }
        const auto saved = day.Save(row, false, QDateTime());
        EXPECT_EQ(saved.kind, c.save) << c.what;
        EXPECT_EQ(saved.overlapRule, c.rule) << c.what;
        if (saved.kind != DayModel::SaveResult::Saved) {
            EXPECT_EQ(Stored(c.id), before) << c.what << ": nothing written";
        }
    }
    EXPECT_EQ(Stored(2), QStringLiteral("79200+3600"));
    EXPECT_EQ(Stored(3), QStringLiteral("82800+6300"));

    // An entry written behind the rows' back is met at the save: the span covers it.
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    Entry(5, kDay, 12 * H, 0.5 * H);
    const int row = RowOf(day, 2);
    ASSERT_EQ(day.SetStart(row, QStringLiteral("11:00")), DayModel::TimeEdit::Taken);
    ASSERT_EQ(day.SetEnd(row, QStringLiteral("13:00")), DayModel::TimeEdit::Taken);
    const auto covering = day.Save(row, false, QDateTime());
    EXPECT_EQ(covering.kind, DayModel::SaveResult::Overlap);
    EXPECT_EQ(covering.overlapRule, 3);
    EXPECT_EQ(Stored(2), QStringLiteral("79200+3600"));
}

TEST_F(DayModelTest, TheRunningTimerOwnsItsTimeFromItsStartOnWhateverDayItStarted)
{
    Entry(1, kDay, 9 * H, H);
    Entry(2, kDay, 13 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    const QDateTime yesterdayEvening(QDate(2024, 1, 4), QTime(20, 0));
    const QDateTime todayNoon(QDate(2024, 1, 5), QTime(12, 0));
    for (int row : {0, 1})
        day.SetComment(row, QStringLiteral("edited"));

    const auto earlierDay = day.Save(0, true, yesterdayEvening);
    EXPECT_EQ(earlierDay.kind, DayModel::SaveResult::Refused);
    EXPECT_EQ(earlierDay.message, 362);
    EXPECT_EQ(day.Save(1, true, todayNoon).message, 362);
    EXPECT_EQ(day.Save(0, true, todayNoon).kind, DayModel::SaveResult::Saved) << "ends before the timer started";
    EXPECT_EQ(day.Save(RowOf(day, 2), false, yesterdayEvening).kind, DayModel::SaveResult::Saved) << "no timer runs";
}

// ---- free time -------------------------------------------------------------------------------------

TEST_F(DayModelTest, FreeRowsStandInStartOrderAndNeverOverAnEntry)
{
    Entry(1, kBefore, 23 * H, 10.5 * H);   // until 09:30 of the day
    Entry(2, kDay, 10 * H, H);
    Entry(3, kDay, 13 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    day.SetNewEntryName(QStringLiteral("free"));

    // The later entry moved before the earlier one, not saved.
    ASSERT_EQ(day.SetStart(1, QStringLiteral("11:30")), DayModel::TimeEdit::Taken);
    ASSERT_EQ(day.SetEnd(1, QStringLiteral("12:00")), DayModel::TimeEdit::Taken);
    ASSERT_EQ(day.SetStart(0, QStringLiteral("15:00")), DayModel::TimeEdit::Taken);
    ASSERT_EQ(day.SetEnd(0, QStringLiteral("16:00")), DayModel::TimeEdit::Taken);
    const DayModel::RowMap map = day.AddFreeTime();
    EXPECT_EQ(RowsOf(day), QStringLiteral("+09:30:00-11:30 11:30-12:00 +12:00:00-15:00 15:00-16:00 +16:00:00-17:00:00"));
    EXPECT_EQ(map, (DayModel::RowMap{3, 1})) << "each row's new place";
    EXPECT_EQ(day.At(0).name, QStringLiteral("free"));

    // No free row reaches into an entry's time.
    for (int f = 0; f < day.Rows(); ++f) {
        if (day.At(f).taskId)
            continue;
        const double fs = *TimeOfDay(day.At(f).startText), fe = *TimeOfDay(day.At(f).endText);
        EXPECT_LT(fs, fe) << f;
        for (int e = 0; e < day.Rows(); ++e)
            if (day.At(e).taskId) {
                EXPECT_TRUE(fe <= *day.At(e).start || fs >= *day.At(e).start + *day.At(e).sec) << f << " over " << e;
            }
    }

    // Made again around the rows as they stand; the edits stay.
    const DayModel::RowMap again = day.RefreshFreeTime();
    EXPECT_EQ(RowsOf(day), QStringLiteral("+09:30:00-11:30 11:30-12:00 +12:00:00-15:00 15:00-16:00 +16:00:00-17:00:00"));
    EXPECT_EQ(again, (DayModel::RowMap{-1, 1, -1, 3, -1}));
    EXPECT_EQ(day.UnsavedRows(), 2);

    // A save reads the day again and, free time shown, makes its free rows again.
    day.SetFreeTimeShown(true);
    ASSERT_EQ(day.Save(3, false, QDateTime()).kind, DayModel::SaveResult::Saved);
    EXPECT_EQ(RowsOf(day),
              QStringLiteral("+09:30:00-11:30 11:30-12:00 +12:00:00-15:00:00 15:00:00-16:00:00 +16:00:00-17:00:00"));
    EXPECT_EQ(day.UnsavedRows(), 1);

    // An empty day is the working day; a new entry on it opens that row.
    ASSERT_EQ(day.Load(kAfter), 0);
    const DayModel::NewEntry added = day.AddEntry();
    EXPECT_EQ(added.row, 0);
    EXPECT_TRUE(added.emptyDay);
    EXPECT_EQ(RowsOf(day), QStringLiteral("+09:00:00-17:00:00"));
}

// A free stretch given other times is the person's new entry on its way: it has unsaved changes,
// outlives the free time made again, a save of another row and a reading of the day for an entry
// stored elsewhere, and the free time leaves its room.
TEST_F(DayModelTest, AFreeStretchGivenOtherTimesKeepsThemAndItsRoom)
{
    Entry(1, kDay, 10 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    day.SetFreeTimeShown(true);
    day.AddFreeTime();
    ASSERT_EQ(RowsOf(day), QStringLiteral("+09:00:00-10:00:00 10:00:00-11:00:00 +11:00:00-17:00:00"));
    EXPECT_EQ(day.UnsavedRows(), 0) << "free stretches hold nothing to lose";

    ASSERT_EQ(day.SetEnd(2, QStringLiteral("13:00")), DayModel::TimeEdit::Taken);
    EXPECT_TRUE(day.At(2).HasUnsavedEdits());
    EXPECT_EQ(day.UnsavedRows(), 1);
    day.RefreshFreeTime();
    EXPECT_EQ(RowsOf(day), QStringLiteral("+09:00:00-10:00:00 10:00:00-11:00:00 +11:00:00-13:00 +13:00:00-17:00:00"));

    // Another row saved: the day read again keeps it.
    ASSERT_EQ(day.SetEnd(1, QStringLiteral("10:30")), DayModel::TimeEdit::Taken);
    ASSERT_EQ(day.Save(1, false, QDateTime()).kind, DayModel::SaveResult::Saved);
    EXPECT_EQ(RowsOf(day), QStringLiteral(
                               "+09:00:00-10:00:00 10:00:00-10:30:00 +10:30:00-11:00:00 +11:00:00-13:00 +13:00:00-17:00:00"));
    EXPECT_EQ(day.UnsavedRows(), 1);

    // An entry stored elsewhere (the timers): read again, the stretch still open in the editor.
    const int open = 3;
    ASSERT_EQ(day.At(open).endText, QStringLiteral("13:00"));
    AddDaily(2, 1, kDay, 14 * H, H, 0);
    std::vector<DayModel::Row> dropped;
    int32_t error = -1;
    const DayModel::RowMap map = day.ReadAgain(open, &dropped, &error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(RowsOf(day), QStringLiteral("+09:00:00-10:00:00 10:00:00-10:30:00 +10:30:00-11:00:00 +11:00:00-13:00 "
                                          "+13:00:00-14:00:00 14:00:00-15:00:00 +15:00:00-17:00:00"));
    ASSERT_EQ(map.size(), 5u);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[size_t(open)], 3);
    EXPECT_EQ(day.At(map[size_t(open)]).endText, QStringLiteral("13:00"));
    EXPECT_EQ(day.UnsavedRows(), 1);
}

// ---- deleting --------------------------------------------------------------------------------------

TEST_F(DayModelTest, DeletesTakeTheEntryWithItsCommentAndFreeRowsOnlyFromTheRows)
{
    Entry(1, kDay, 9 * H, H, 0, QStringLiteral("one"));
    Entry(2, kDay, 11 * H, H, 0, QStringLiteral("two"));
    Entry(3, kAfter, 11 * H, H);
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    day.AddFreeTime();
    ASSERT_EQ(RowsOf(day), QStringLiteral("09:00:00-10:00:00 +10:00:00-11:00:00 11:00:00-12:00:00 +12:00:00-17:00:00"));

    EXPECT_EQ(day.Delete(1), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDaily")), 3) << "a free row touches no table";
    EXPECT_EQ(day.Delete(0), 0);
    EXPECT_EQ(Stored(1), QStringLiteral("<none>"));
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyComments WHERE cID = 1")), 0);
    EXPECT_EQ(RowsOf(day), QStringLiteral("11:00:00-12:00:00 +12:00:00-17:00:00"));
    EXPECT_EQ(day.Delete(5), 0) << "no such row";

    EXPECT_EQ(day.DeleteDay(), 0);
    EXPECT_EQ(day.Rows(), 0);
    EXPECT_EQ(day.Day(), kDay);
    EXPECT_EQ(Stored(2), QStringLiteral("<none>"));
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyComments")), 0);
    EXPECT_EQ(Stored(3), QStringLiteral("39600+3600")) << "another day stays";

    EXPECT_EQ(day.DeleteAllDays(), 0);
    EXPECT_FALSE(day.HasDay());
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDaily")), 0);
}

// ---- sending ---------------------------------------------------------------------------------------

TEST_F(DayModelTest, ASendKeepsTheReplyAsTheSendStateInTheStoreAndTheRows)
{
    struct Reply {
        QString text;
        int16_t state;
        int16_t status;
    } replies[] = {
        {QStringLiteral("<?xml version=\"1.0\" ?>\n<RESULT><ID>4</ID></RESULT>"), Sent, 290},
        {QStringLiteral("<ERROR><CODE>7</CODE></ERROR>"), Rejected, 291},
        {QStringLiteral("<ERROR><CODE>4</CODE></ERROR>"), Resend, 291},
        {QString(), Resend, 291},
    };
    for (const Reply &reply : replies) {
        Exec(QStringLiteral("DELETE FROM tblDaily"));
        Exec(QStringLiteral("DELETE FROM tblDailyComments"));
        Entry(1, kDay, 9 * H, H, 0, QStringLiteral("a b"));
        QStringList requests;
        DayModel day([&](const modHttp::ServiceRequest &r) {
            requests << r.params;
            return reply.text;
        });
        ASSERT_EQ(day.Load(kDay), 0);
        QList<int> told;
        QStringList suffixes;
        const auto state = day.Send(0, [&](int16_t id, const QString &suffix) {
            told << id;
            suffixes << suffix;
        });
        EXPECT_EQ(state, std::optional<int16_t>(reply.state)) << reply.text.toStdString();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].startsWith(QStringLiteral("action=addTime&cmt=a+b&prj=1&task=7&tc=8&start=202401050900&end=202401051000")))
            << requests[0].toStdString();
        EXPECT_EQ(told, (QList<int>{289, reply.status}));
        EXPECT_EQ(suffixes.value(0), QStringLiteral(" 0..."));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDaily WHERE cID = 1")).toInt(), reply.state);
        EXPECT_EQ(day.At(0).chk, std::optional<int16_t>(reply.state));
    }
}

TEST_F(DayModelTest, WhatASendLeavesAlone)
{
    const QDateTime now(QDate(2024, 1, 5), QTime(10, 29, 30));
    Entry(1, kDay, 9 * H, H);            // ended at 10:00
    Entry(2, kDay, 10 * H, 0.5 * H);     // ends at 10:30, after the current minute
    Entry(3, kAfter, 9 * H, H);          // tomorrow
    Entry(4, kDay, 11 * H, H);           // edited, not saved
    int requests = 0;
    DayModel day([&](const modHttp::ServiceRequest &) {
        ++requests;
        return QStringLiteral("<RESULT><ID>1</ID></RESULT>");
    }, [&] { return now; });
    ASSERT_EQ(day.Load(kDay), 0);
    day.SetComment(2, QStringLiteral("edited"));
    day.AddFreeTime();
    QList<int> told;
    const auto tell = [&](int16_t id, const QString &) { told << id; };

    EXPECT_EQ(day.Send(RowOf(day, 2), tell), std::nullopt);
    EXPECT_EQ(day.Send(RowOf(day, 4), tell), std::nullopt);
    EXPECT_EQ(day.Send(RowOf(day, 4) + 1, tell), std::nullopt) << "a free row";
    EXPECT_EQ(told, (QList<int>{256, 1031}));
    EXPECT_EQ(requests, 0);
    ASSERT_EQ(day.Load(kAfter), 0);
    EXPECT_EQ(day.Send(0, tell), std::nullopt);
    EXPECT_EQ(told.last(), 256);
    EXPECT_EQ(requests, 0);
}

// Another window (the bulk upload) may send an entry after this day was read: the rows still
// show it unsent, but what the service has accepted never goes a second time, alone or with the
// day, and the rows take the stored state.
TEST_F(DayModelTest, AnEntryAcceptedSinceTheDayWasReadIsNeverSentAgain)
{
    Entry(1, kDay, 9 * H, H, NotSent, QStringLiteral("one"));
    Entry(2, kDay, 10 * H, H, Resend, QStringLiteral("two"));
    QStringList comments;
    DayModel day([&](const modHttp::ServiceRequest &r) {
        comments << r.params.section(QStringLiteral("cmt="), 1).section(u'&', 0, 0);
        return QStringLiteral("<RESULT><ID>1</ID></RESULT>");
    });
    ASSERT_EQ(day.Load(kDay), 0);
    Exec(QStringLiteral("UPDATE tblDaily SET cChk = 1"));
    ASSERT_FALSE(day.At(0).IsSent());

    QList<int> told;
    const auto tell = [&](int16_t id, const QString &) { told << id; };
    EXPECT_EQ(day.Send(0, tell), std::nullopt);
    EXPECT_TRUE(day.At(0).IsSent()) << "the row shows what is stored";
    EXPECT_EQ(told.last(), 290);
    const ui::DaySendCount count = day.SendDay(tell, [] { return true; });
    EXPECT_EQ(count.sent, 0) << "accepted meanwhile: nothing went";
    EXPECT_EQ(count.unsaved, 0);
    EXPECT_TRUE(day.At(1).IsSent());
    EXPECT_EQ(comments, QStringList());
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDaily WHERE cChk = 1")), 2);
}

// After the bulk upload sent entries of the day, the rows show their stored send states; the
// edits of an entry still open to edits stay (with the free time made again around them), those
// of one the service accepted meanwhile are dropped and handed back to be told.
TEST_F(DayModelTest, TheSendStatesTakenAfterAnotherSendKeepOnlyTheEditsOfOpenRows)
{
    Entry(1, kDay, 9 * H, H, NotSent, QStringLiteral("one"));
    Entry(2, kDay, 11 * H, H, NotSent, QStringLiteral("two"));
    Entry(3, kDay, 13 * H, H, NotSent, QStringLiteral("three"));
    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    day.SetFreeTimeShown(true);
    day.AddFreeTime();
    day.SetComment(RowOf(day, 1), QStringLiteral("one, edited"));
    day.SetComment(RowOf(day, 2), QStringLiteral("two, edited"));
    const QString shown = RowsOf(day);
    Exec(QStringLiteral("UPDATE tblDaily SET cChk = 1 WHERE cID IN (1, 3)"));
    Exec(QStringLiteral("UPDATE tblDaily SET cChk = 3 WHERE cID = 2"));

    std::vector<DayModel::Row> dropped;
    ASSERT_EQ(day.TakeSendStates(&dropped), 0);
    EXPECT_EQ(RowsOf(day), shown) << "the free time stands around the entries";
    const DayModel::Row &one = day.At(RowOf(day, 1));
    EXPECT_EQ(one.chk, std::optional<int16_t>(Sent));
    EXPECT_EQ(one.comment, QStringLiteral("one"));
    EXPECT_EQ(one.mark, DayModel::Mark::Untouched);
    const DayModel::Row &two = day.At(RowOf(day, 2));
    EXPECT_EQ(two.chk, std::optional<int16_t>(Rejected));
    EXPECT_EQ(two.comment, QStringLiteral("two, edited"));
    EXPECT_EQ(two.mark, DayModel::Mark::Unsaved);
    EXPECT_EQ(day.At(RowOf(day, 3)).chk, std::optional<int16_t>(Sent));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].comment, QStringLiteral("one, edited"));
    EXPECT_EQ(day.UnsavedRows(), 1);
}

TEST_F(DayModelTest, TheDaysSendTakesTheSavedEntriesNotAcceptedYetInRowOrder)
{
    Entry(1, kDay, 9 * H, H, Sent);
    Entry(2, kDay, 10 * H, H, NotSent);
    Entry(3, kDay, 11 * H, H, Resend);
    Entry(4, kDay, 12 * H, H, Rejected);
    Entry(5, kDay, 13 * H, H, NotSent);   // edited, not saved
    QStringList starts;
    DayModel day([&](const modHttp::ServiceRequest &r) {
        starts << r.params.section(QStringLiteral("&start="), 1).left(12);
        return QStringLiteral("<RESULT><ID>1</ID></RESULT>");
    });
    ASSERT_EQ(day.Load(kDay), 0);
    day.AddFreeTime();
    day.SetComment(RowOf(day, 5), QStringLiteral("edited"));

    int calls = 0;
    const ui::DaySendCount count = day.SendDay([](int16_t, const QString &) {}, [&] { return ++calls > 0; });
    EXPECT_EQ(count.unsaved, 1);
    EXPECT_EQ(count.sent, 3);
    EXPECT_EQ(count.notAccepted, 0);
    EXPECT_EQ(starts, (QStringList{"202401051000", "202401051100", "202401051200"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDaily WHERE cChk = 1")), 4);
    EXPECT_EQ(day.At(RowOf(day, 5)).chk, std::optional<int16_t>(NotSent));

    // Stopped from outside (the window went), nothing more goes.
    Exec(QStringLiteral("UPDATE tblDaily SET cChk = 0"));
    ASSERT_EQ(day.Load(kDay), 0);
    starts.clear();
    calls = 0;
    day.SendDay([](int16_t, const QString &) {}, [&] { return ++calls < 2; });
    EXPECT_EQ(starts.size(), 1);
}

} // namespace

namespace {

// ---- reading the day ---------------------------------------------------------------------------------

// The day comes with the names of its tasks and their projects, so that the window shows a row's
// task and project without asking the store; a task that no catalogue holds any more has none.
TEST_F(DayModelTest, TheDayIsReadWithTheNamesOfItsTasksAndProjects)
{
    Exec(QStringLiteral("INSERT INTO tblProjects VALUES (2, 1, '  Beta  ', 0, 0)"));
    Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (9, 1, 'Review ', 2, 0, 0)"));
    Entry(1, kDay, 9 * H, H);                                   // task 7, Design in Alpha
    AddDaily(2, 1, kDay, 11 * H, H, 0);
    Exec(QStringLiteral("UPDATE tblDaily SET cTaskID = 9 WHERE cID = 2"));   // Review in Beta
    AddDaily(3, 1, kDay, 13 * H, H, 0);
    Exec(QStringLiteral("UPDATE tblDaily SET cTaskID = 99 WHERE cID = 3"));  // a task gone from the catalogue

    DayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    ASSERT_EQ(day.Rows(), 3);
    const struct {
        double id;
        const char *task, *project;
    } expected[] = {{1, "Design", "Alpha"}, {2, "Review", "Beta"}, {3, "", ""}};
    for (const auto &e : expected) {
        const int r = RowOf(day, e.id);
        ASSERT_GE(r, 0) << e.id;
        EXPECT_EQ(day.At(r).taskName, QLatin1String(e.task)) << e.id;
        EXPECT_EQ(day.At(r).projName, QLatin1String(e.project)) << e.id;
    }
}

} // namespace
