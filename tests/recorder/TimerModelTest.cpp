// The timers without their window: a real database, a clock the test moves, and the timers
// added, started, stopped, cancelled, removed, parked at exit and brought back through the
// model alone.
#include "tests/store_queries/StoreFixture.h"

#include "base/modMain.h"
#include "base/RecArr.h"
#include "recorder/TimerModel.h"
#include "tests/recorder/StoredEntries.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <tuple>

using storetest::StoreFixture;

namespace {

// Seconds in an hour, so 9.5 * H is 34200, the seconds-of-day value for 09:30.
constexpr double H = 3600;

// The ids here match the project and task rows SetUp inserts: task 100 (Design) under project 10
// (Website), and task 200 (Admin) under project 20 (Office). The 1000 and 2000 are what a written
// entry keeps as its category.
const TimerModel::Category kMeetings{"Meetings", 1000, "Design", 100, "Website", 10};
const TimerModel::Category kMail{"Mail", 2000, "Admin", 200, "Office", 20};
// Same task and project as kMeetings but its own category id 1001, so a stored entry shows which
// of the two was picked.
const TimerModel::Category kDrawing{"Drawing", 1001, "Design", 100, "Website", 10};

// Every field of a timer, to compare a timer with itself at another moment.
auto Fields(const TimerModel::Row &r)
{
    // Tuples compare member by member with ==, so one comparison tells whether any field of a row
    // changed.
    return std::make_tuple(r.id, r.name, r.state, r.start, r.secs, r.day, r.taskId, r.catId, r.comment, r.projId,
                           r.projName, r.taskName);
}

class TimerModelTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Exec(QStringLiteral("INSERT INTO tblProjects VALUES (10, 1, 'Website', 0, 0)"));
        Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (100, 1, 'Design', 10, 0, 0)"));
        Exec(QStringLiteral("INSERT INTO tblProjects VALUES (20, 1, 'Office', 0, 0)"));
        Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (200, 1, 'Admin', 20, 0, 0)"));
        // A fixed 10:00 on a fixed day, so starts (36000 seconds of day) and days (20260310) can
        // be checked as exact numbers.
        now = QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0));
    }

    TimerModel Timers()
    {
        // The clock lambda reads the fixture's now at each call, so Advance moves time for every
        // model made here. A model therefore must not outlive the fixture.
        return TimerModel([this] { return now; });
    }
    void Advance(int secs) { now = now.addSecs(secs); }
    int32_t Today() const { return modMain::DateToLong(now.date()); }
    // Seconds since midnight, e.g. 10:00 gives 36000, the form a stored start is compared in.
    int SecsOfDay() const { return now.time().msecsSinceStartOfDay() / 1000; }

    // The time-log entries (parked timers left out), in order of id.
    static std::vector<rectest::Entry> Entries() { return rectest::ReadEntries(); }
    // The parked timers as "name:cStarted", in the order they were written.
    static QString Parked()
    {
        QStringList out;
        // Parked timers are the rows with cStarted 1 (running) or 2 (stopped), as the tests below
        // show: after starting Meetings the records read "Meetings:1 Mail:2".
        auto rs = modMain::DB->OpenRecordset(
            QStringLiteral("SELECT cName, cStarted FROM tblDaily WHERE cStarted IN (1, 2) ORDER BY cID"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Value(0).toString() + u':' + rs->Value(1).toString();
        rs->Close();
        return out.join(u' ');
    }
    static int RunningRows(const TimerModel &t)
    {
        // Counts rows that report running, so a test can check that at most one runs, apart from
        // the single index Running() returns.
        int n = 0;
        for (int r = 0; r < t.Rows(); ++r)
            n += t.At(r).IsRunning();
        return n;
    }

    QDateTime now;
};

// ---- starting and stopping -------------------------------------------------------------------

TEST_F(TimerModelTest, StartingATimerStopsTheRunningOneAndWritesItsSegmentOnce)
{
    TimerModel t = Timers();
    // Add returns how many timers it added. Here both are new.
    ASSERT_EQ(t.Add({kMeetings, kMail}), 2);
    t.SetComment(0, QStringLiteral("kick-off"));
    ASSERT_TRUE(t.Start(0).started);
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkRunning);
    const int startedAt = SecsOfDay();

    // 754 seconds on, starting row 1 must stop row 0 and write its segment from 36000 with 754
    // seconds.
    Advance(754);
    t.SetComment(1, QStringLiteral("inbox"));
    const auto second = t.Start(1);
    ASSERT_TRUE(second.started);
    // save carries the outcome of writing the stopped timer's segment, separate from the start
    // itself.
    EXPECT_EQ(second.save.error, 0);
    EXPECT_EQ(RunningRows(t), 1);
    EXPECT_EQ(t.Running(), 1);

    // The first timer's segment, counted from its start to the new start, with its own comment.
    const auto stored = Entries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, QStringLiteral("Meetings"));
    EXPECT_EQ(stored[0].start, startedAt);
    EXPECT_EQ(stored[0].secs, 754);
    EXPECT_EQ(stored[0].day, Today());
    EXPECT_EQ(stored[0].task, 100);
    EXPECT_EQ(stored[0].category, 1000);
    EXPECT_EQ(stored[0].comment, QStringLiteral("kick-off"));
    // The row keeps the id of the entry it wrote, which marks it saved.
    EXPECT_EQ(t.At(0).id, std::optional<double>(stored[0].id));
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkSaved);
    // The new segment is not written yet.
    EXPECT_FALSE(t.At(1).id);
}

TEST_F(TimerModelTest, AStartTheDatabaseRefusesIsReportedAndTheTimerStillRuns)
{
    TimerModel t = Timers();
    t.Add({kMeetings, kMail});
    ASSERT_TRUE(t.Start(0).started);
    // Starting rewrites the parked records, one per timer, in row order.
    EXPECT_EQ(Parked(), QStringLiteral("Meetings:1 Mail:2"));

    // From here the parked timers cannot be written (a full disk); entries still can.
    Exec(QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON tblDaily WHEN NEW.cStarted >= 1 "
                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    Advance(300);
    // The trigger only refuses rows with cStarted >= 1, so the stop's entry (cStarted 0) is
    // written while the park rewrite fails, giving park.result -1 and the engine's message in
    // park.why.
    const auto refused = t.Start(1);
    ASSERT_TRUE(refused.started);
    EXPECT_EQ(refused.save.error, 0);
    EXPECT_NE(refused.park.error, 0);
    EXPECT_EQ(refused.park.result, -1);
    EXPECT_TRUE(refused.park.why.contains(QStringLiteral("disk is full"))) << refused.park.why.toStdString();
    // The timer runs in this run, and the records still tell the older start: what a crash
    // would bring back, which is why the caller tells the person now.
    EXPECT_EQ(t.Running(), 1);
    // The failed rewrite leaves the earlier records in place rather than a partial set.
    EXPECT_EQ(Parked(), QStringLiteral("Meetings:1 Mail:2"));

    // Once the disk has room, the next start is written as it happens.
    Exec(QStringLiteral("DROP TRIGGER full_disk"));
    Advance(60);
    // Meetings runs again and Mail is stopped, so the record text is the same as before. Only the
    // start shows the rewrite.
    const auto written = t.Start(0);
    ASSERT_TRUE(written.started);
    EXPECT_EQ(written.park.error, 0);
    EXPECT_EQ(written.park.result, 0);
    EXPECT_EQ(Parked(), QStringLiteral("Meetings:1 Mail:2"));
    TimerModel next = Timers();
    EXPECT_EQ(next.LoadParked().running, 0);
    // The reloaded start is 10:00 + 300 + 60 = 36360 seconds, not the 36000 of the stale record,
    // proving the new records were written.
    EXPECT_EQ(next.At(0).start, std::optional<double>(SecsOfDay()));
}

TEST_F(TimerModelTest, EachStopWritesANewEntryAndTheRowKeepsTheNewestId)
{
    TimerModel t = Timers();
    t.Add({kMeetings});
    // Runs of 60 and then 120 seconds with 600-second gaps. Stop(row, true) writes the segment.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(t.Start(0).started);
        Advance(60 * (run + 1));
        const auto stopped = t.Stop(0, true);
        EXPECT_EQ(stopped.result, 0);
        Advance(600);
    }
    const auto stored = Entries();
    ASSERT_EQ(stored.size(), 2u);
    // Distinct ids: a second stop inserts a new entry instead of updating the first.
    EXPECT_NE(stored[0].id, stored[1].id);
    EXPECT_EQ(stored[0].secs, 60);
    EXPECT_EQ(stored[1].secs, 120);
    EXPECT_EQ(t.At(0).id, std::optional<double>(stored[1].id));
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkSaved);
    EXPECT_EQ(RunningRows(t), 0);
}

// An existing entry starting at 34200 with 3600 seconds covers 09:30 to 10:30.
TEST_F(TimerModelTest, AStartInsideAnEntryOfTheDayChangesNothing)
{
    // An entry of today from 09:30 to 10:30 holds the moment 10:00.
    AddDaily(1, 1, Today(), 9.5 * H, H);
    TimerModel t = Timers();
    t.Add({kMeetings, kMail});
    now = now.addSecs(-H);   // 09:00, before the entry
    // At 09:00 nothing overlaps, so Mail starts.
    ASSERT_TRUE(t.Start(1).started);
    Advance(H);              // 10:00, inside it
    const auto before0 = Fields(t.At(0)), before1 = Fields(t.At(1));

    // The refusal reports a nonzero overlapRule and must leave both rows exactly as they were,
    // including the running Mail.
    const auto refused = t.Start(0);
    EXPECT_FALSE(refused.started);
    EXPECT_GE(refused.overlapRule, 1);
    EXPECT_TRUE(Fields(t.At(0)) == before0);
    EXPECT_TRUE(Fields(t.At(1)) == before1);
    EXPECT_EQ(t.Running(), 1);
    EXPECT_EQ(Entries().size(), 1u) << "the running timer was not stopped";

    // After the entry the same start goes ahead.
    Advance(H);
    EXPECT_TRUE(t.Start(0).started);
}

TEST_F(TimerModelTest, ATimerWithoutACategoryRunsButIsNotWrittenUntilOneIsPicked)
{
    TimerModel t = Timers();
    // AddQuickRecord returns the new row's index. The row has no category yet.
    const int q = t.AddQuickRecord(QStringLiteral("Quick Record"));
    EXPECT_FALSE(t.At(q).state) << "a quick record has no state before its start";
    EXPECT_EQ(t.At(q).secs, 0.0);
    ASSERT_TRUE(t.Start(q).started);
    Advance(300);
    // Stopped by another start: counted, not written.
    t.Add({kMail});
    // Starting Mail stops the quick record after 300 seconds. Without a category its segment is
    // counted and held, not written.
    ASSERT_TRUE(t.Start(1).started);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(t.At(q).secs, std::optional<double>(300));
    EXPECT_EQ(t.At(q).RowMark(), TimerModel::MarkUnsaved);
    // An explicit save of a timer without a category fails with -1.
    EXPECT_EQ(t.Save(q).result, -1);
    // Cancelling Mail (false) holds its segment unwritten, so the later entry count sees only the
    // quick record.
    EXPECT_EQ(t.Stop(1, false).result, 0);

    // With a category picked, the held segment is written with it.
    t.PickCategory(q, kDrawing);
    EXPECT_EQ(t.At(q).name, QStringLiteral("Drawing"));
    EXPECT_EQ(t.At(q).projName, QStringLiteral("Website"));
    // Stopping an already stopped row with true writes its held segment: the 300 seconds.
    EXPECT_EQ(t.Stop(q, true).result, 0);
    const auto stored = Entries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, QStringLiteral("Drawing"));
    EXPECT_EQ(stored[0].secs, 300);
    EXPECT_EQ(stored[0].category, 1001);
    EXPECT_EQ(stored[0].task, 100);
}

TEST_F(TimerModelTest, ACancelledSegmentIsHeldAndAStopWritesItOnceWithItsLengthAtTheCancel)
{
    TimerModel t = Timers();
    t.Add({kMeetings});
    ASSERT_TRUE(t.Start(0).started);
    Advance(420);
    // Stop with false cancels: the 420 seconds are held and the row turns unsaved.
    EXPECT_EQ(t.Stop(0, false).result, 0);
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkUnsaved);
    // FirstUnsavedSegment gives the first row holding a segment, or -1 when none does.
    EXPECT_EQ(t.FirstUnsavedSegment(), 0);
    EXPECT_TRUE(Entries().empty());

    Advance(3000);   // time after the cancel does not count
    // Writes the held 420 seconds. The 3000 seconds since the cancel are not added.
    EXPECT_EQ(t.Stop(0, true).result, 0);
    // A second cancel on a saved row writes nothing, as the count of one entry shows.
    EXPECT_EQ(t.Stop(0, false).result, 0);
    const auto stored = Entries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].secs, 420);
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkSaved);
    EXPECT_EQ(t.FirstUnsavedSegment(), -1);
}

TEST_F(TimerModelTest, ASegmentIsStoredOnItsStartDayWithItsWholeLength)
{
    struct Case {
        const char *what;
        QTime start;
        int secs;
        bool withTask;
    } cases[] = {
        {"within a day", QTime(9, 0), 1800, true},
        {"past midnight", QTime(23, 50), 1200, true},
        {"without a task", QTime(14, 0), 60, false},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty table so it sees only its own entry.
        Exec(QStringLiteral("DELETE FROM tblDaily"));
        now = QDateTime(QDate(2026, 3, 10), c.start);
        TimerModel t = Timers();
        TimerModel::Category timer = kMeetings;
        // A category without a task is stored with task 0.
        if (!c.withTask)
            timer.taskId.reset();
        t.Add({timer});
        ASSERT_TRUE(t.Start(0).started) << c.what;
        Advance(c.secs);
        ASSERT_EQ(t.Stop(0, true).result, 0) << c.what;
        const auto stored = Entries();
        ASSERT_EQ(stored.size(), 1u) << c.what;
        EXPECT_EQ(stored[0].day, 20260310) << c.what;
        EXPECT_EQ(stored[0].start, QTime(0, 0).secsTo(c.start)) << c.what;
        EXPECT_EQ(stored[0].secs, c.secs) << c.what;
        EXPECT_EQ(stored[0].task, c.withTask ? 100 : 0) << c.what;
    }
}

TEST_F(TimerModelTest, AStoreFailureLeavesTheSegmentUnwrittenAndSaysWhy)
{
    TimerModel t = Timers();
    t.Add({kMeetings});
    ASSERT_TRUE(t.Start(0).started);
    t.SetComment(0, QStringLiteral("lost with its entry"));
    Advance(90);
    // With the comments table gone, writing the comment fails. No entry row remains, so the entry
    // and its comment are written together or not at all.
    Exec(QStringLiteral("DROP TABLE tblDailyComments"));
    const auto failed = t.Stop(0, true);
    EXPECT_EQ(failed.result, -1);
    EXPECT_NE(failed.error, 0);
    EXPECT_FALSE(failed.why.isEmpty());
    EXPECT_FALSE(t.At(0).id);
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkUnsaved);
    EXPECT_TRUE(Entries().empty());
}

// ---- adding and removing ---------------------------------------------------------------------

TEST_F(TimerModelTest, ATimerIsLoadedOnceAndOnlyAStoppedOneIsRemoved)
{
    TimerModel t = Timers();
    // The second kMeetings is a duplicate, so only 2 are added.
    EXPECT_EQ(t.Add({kMeetings, kMail, kMeetings}), 2);
    // Mail is already loaded, so nothing is added.
    EXPECT_EQ(t.Add({kMail}), 0);
    EXPECT_EQ(t.At(0).state, modMain::Stopped);
    EXPECT_EQ(t.At(0).start, std::nullopt);
    EXPECT_EQ(t.At(0).RowMark(), TimerModel::MarkIdle);
    EXPECT_EQ(t.Remove(5), TimerModel::Removal::NoRow);

    ASSERT_TRUE(t.Start(1).started);
    // A running timer is refused removal and the row count stays 2.
    EXPECT_EQ(t.Remove(1), TimerModel::Removal::Running);
    EXPECT_EQ(t.Rows(), 2);
    // Removing row 0 moves Mail to row 0, and Running() follows it to index 0.
    EXPECT_EQ(t.Remove(0), TimerModel::Removal::Removed);
    EXPECT_EQ(t.Rows(), 1);
    EXPECT_EQ(t.At(0).name, QStringLiteral("Mail"));
    EXPECT_EQ(t.Running(), 0);
    // Mail must be stopped before it can be removed. With no rows Running() is -1.
    t.Stop(0, false);
    EXPECT_EQ(t.Remove(0), TimerModel::Removal::Removed);
    EXPECT_EQ(t.Rows(), 0);
    EXPECT_EQ(t.Running(), -1);
}

// ---- across runs -----------------------------------------------------------------------------

TEST_F(TimerModelTest, TheTimersComeBackInTheNextRunAsTheyWereParked)
{
    {
        // The block ends the model's life, standing in for the end of a run.
        TimerModel t = Timers();
        t.Add({kMeetings, kMail});
        t.AddQuickRecord(QStringLiteral("Quick Record"));
        t.SetComment(0, QStringLiteral("standing"));
        ASSERT_TRUE(t.Start(0).started);
        Advance(600);
        // Drop is the exit choice for held segments. The running Meetings is counted to 600
        // seconds and parked as running.
        ASSERT_EQ(t.ParkForExit(TimerModel::HeldSegments::Drop), 0);
        EXPECT_EQ(t.At(0).secs, std::optional<double>(600));
        // Nothing the timers do after the exit parked them changes the records.
        t.SetComment(1, QStringLiteral("late"));
        // Park after the exit returns 0 but writes nothing: the "late" comment does not come back.
        EXPECT_EQ(t.Park(), 0);
    }
    // The quick record is parked as stopped (2) like Mail.
    EXPECT_EQ(Parked(), QStringLiteral("Meetings:1 Mail:2 Quick Record:2"));
    EXPECT_TRUE(Entries().empty());

    Advance(H);   // the program was closed for an hour
    TimerModel next = Timers();
    // LoadParked reports which restored row runs. Here it is Meetings at row 0.
    const auto restored = next.LoadParked();
    EXPECT_EQ(restored.readError, 0);
    ASSERT_EQ(restored.running, 0);
    ASSERT_EQ(next.Rows(), 3);
    const TimerModel::Row &running = next.At(0);
    EXPECT_TRUE(running.IsRunning());
    // The restored timer keeps its original 10:00 start, so the closed hour counts.
    EXPECT_EQ(running.Start(), QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    EXPECT_EQ(running.comment, QStringLiteral("standing"));
    EXPECT_EQ(running.taskName, QStringLiteral("Design"));
    EXPECT_EQ(running.projName, QStringLiteral("Website"));
    EXPECT_EQ(running.projId, std::optional<double>(10));
    EXPECT_EQ(next.At(1).name, QStringLiteral("Mail"));
    EXPECT_EQ(next.At(1).RowMark(), TimerModel::MarkIdle);
    EXPECT_EQ(next.At(1).comment, QString());
    EXPECT_EQ(next.At(2).name, QStringLiteral("Quick Record"));
    EXPECT_FALSE(next.At(2).catId);
    // The load parks them again, one record each, for a run that ends without an exit.
    EXPECT_EQ(Parked(), QStringLiteral("Meetings:1 Mail:2 Quick Record:2"));

    // The running timer counts the closed hour.
    Advance(60);
    EXPECT_EQ(next.Stop(0, true).result, 0);
    ASSERT_EQ(Entries().size(), 1u);
    // Counted from 10:00 to 11:11: 600 + 3600 + 60 = 4260 seconds.
    EXPECT_EQ(Entries()[0].secs, 600 + H + 60);
}

TEST_F(TimerModelTest, AnUnsavedSegmentAtExitIsRecordedDroppedOrKept)
{
    struct Case {
        TimerModel::HeldSegments held;
        size_t entries;
        QString parked;
        TimerModel::Mark backAs;   // the timer in the next run (MarkRunning: it does not come back)
    } cases[] = {
        {TimerModel::HeldSegments::Record, 1, QString(), TimerModel::MarkRunning},
        {TimerModel::HeldSegments::Drop, 0, QStringLiteral("Meetings:2"), TimerModel::MarkIdle},
        {TimerModel::HeldSegments::Keep, 0, QStringLiteral("Meetings:2"), TimerModel::MarkUnsaved},
    };
    for (const Case &c : cases) {
        Exec(QStringLiteral("DELETE FROM tblDaily"));
        TimerModel t = Timers();
        t.Add({kMeetings});
        ASSERT_TRUE(t.Start(0).started);
        Advance(240);
        // Cancel, so the 240 seconds are held when the exit comes.
        t.Stop(0, false);
        ASSERT_EQ(t.ParkForExit(c.held), 0);
        EXPECT_EQ(Entries().size(), c.entries);
        EXPECT_EQ(Parked(), c.parked);

        TimerModel next = Timers();
        next.LoadParked();
        // MarkRunning stands here for "no row comes back".
        if (c.backAs == TimerModel::MarkRunning) {
            EXPECT_EQ(next.Rows(), 0);
            continue;
        }
        ASSERT_EQ(next.Rows(), 1);
        EXPECT_EQ(next.At(0).RowMark(), c.backAs);
        if (c.backAs == TimerModel::MarkUnsaved) {
            // Saved in the next run with the length it had.
            EXPECT_EQ(next.Stop(0, true).result, 0);
            ASSERT_EQ(Entries().size(), 1u);
            EXPECT_EQ(Entries()[0].secs, 240);
        }
    }
}

TEST_F(TimerModelTest, ParkedRecordsOfOneTimerLoadAsOneRowFromTheNewestAndAllAreReplaced)
{
    // An exit abandoned after parking, then the real one: two records of Meetings.
    Exec(QStringLiteral("INSERT INTO tblDaily VALUES (1, 1, 'Meetings', 1, 36000, 60, 20260310, 100, 1000, 0)"));
    Exec(QStringLiteral("INSERT INTO tblDaily VALUES (2, 1, 'Mail', 2, 0, 0, 20260310, 200, 2000, 0)"));
    Exec(QStringLiteral("INSERT INTO tblDaily VALUES (3, 1, 'Meetings', 2, 0, 0, 20260310, 100, 1000, 0)"));
    // Another person's parked timer stays.
    Exec(QStringLiteral("INSERT INTO tblDaily VALUES (4, 2, 'Other', 1, 36000, 60, 20260310, 100, 1000, 0)"));
    TimerModel t = Timers();
    const auto restored = t.LoadParked();
    EXPECT_EQ(restored.running, -1) << "the newest record of Meetings is a stopped one";
    ASSERT_EQ(t.Rows(), 2);
    // Rows follow their newest records: Mail (id 2) before Meetings (id 3).
    EXPECT_EQ(t.At(0).name, QStringLiteral("Mail"));
    EXPECT_EQ(t.At(1).name, QStringLiteral("Meetings"));
    EXPECT_EQ(RunningRows(t), 0);
    // Both of this user's Meetings records are replaced by one per timer. The other user's record
    // keeps its place.
    EXPECT_EQ(Parked(), QStringLiteral("Other:1 Mail:2 Meetings:2"));

    // No parked records: nothing loaded, nothing written.
    Exec(QStringLiteral("DELETE FROM tblDaily"));
    TimerModel empty = Timers();
    const auto none = empty.LoadParked();
    // No records: any is false and the load writes nothing back.
    EXPECT_FALSE(none.any);
    EXPECT_EQ(none.running, -1);
    EXPECT_EQ(empty.Rows(), 0);
    EXPECT_EQ(Parked(), QString());
}

} // namespace

// ---- a real full disk ------------------------------------------------------------------------

// The database on a small tmpfs of its own (mounted in a user and mount namespace by
// unshare -rm) that a filler file has filled: the engine itself refuses the start's write.
TEST(TimerModelFullDisk, AStartOnAFullDiskIsReportedWithTheEnginesNumberAndTheTimerRuns)
{
    const QByteArray inside = qgetenv("TARV_TEST_FULL_DISK");
    // Without the variable this is the outer run. It re-runs the same binary inside unshare -rm,
    // and the variable passes the mount directory in.
    if (inside.isEmpty()) {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            GTEST_SKIP() << "no unshare here";
        const QString dir = testenv::MakeTempDir(QStringLiteral("fulldisk"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARV_TEST_FULL_DISK"), dir);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount -t tmpfs -o size=1m,nr_inodes=32 none \"$1\" && exec \"$2\" "
                                    "--gtest_filter=TimerModelFullDisk.*"),
                     QStringLiteral("sh"), dir, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // A skipped test also exits 0, so the child's gtest summary must show one passed test.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }

    const QString dir = QString::fromLocal8Bit(inside);
    testenv::PutEnv("TARV_NO_PAUSES", "1");
    QString why;
    ASSERT_EQ(modDBchr::CreateDB(dir + QStringLiteral("/Tarv.crn"), &why), 0) << why.toStdString();
    // User 1 matches the user column of the rows inserted next.
    modMain::CurrentUserID = 1;
    StoreFixture::Exec(QStringLiteral("INSERT INTO tblProjects VALUES (10, 1, 'Website', 0, 0)"));
    StoreFixture::Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (100, 1, 'Design', 10, 0, 0)"));
    QDateTime now(QDate(2026, 3, 10), QTime(10, 0, 0));
    // The lambda captures now by reference, so the assignments below move the model's clock.
    TimerModel t([&] { return now; });
    t.Add({kMeetings, kMail});
    const auto first = t.Start(0);
    ASSERT_TRUE(first.started);
    // The first start's park write must succeed while the disk still has room.
    ASSERT_EQ(first.park.error, 0) << first.park.why.toStdString();

    // Fill the disk to its last byte.
    {
        QFile filler(dir + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Blocks of 4096 bytes until a write or flush fails, then single bytes to take the last
        // partial block.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        QByteArray byte(1, 'x');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
    }
    now = now.addSecs(120);
    const auto second = t.Start(1);
    EXPECT_TRUE(second.started);
    EXPECT_EQ(t.Running(), 1);
    // The engine's own disk-full number reaches park.error, while the timer still runs in memory.
    EXPECT_EQ(second.park.error, dao::ErrDiskFull) << second.park.why.toStdString();
    EXPECT_EQ(second.park.result, -1);

    // Room again: the next start is written.
    QFile::remove(dir + QStringLiteral("/filler"));
    now = now.addSecs(60);
    // With the filler gone, the same kind of park write succeeds again.
    const auto third = t.Start(0);
    EXPECT_TRUE(third.started);
    EXPECT_EQ(third.park.error, 0) << third.park.why.toStdString();
    // Closes and drops the global connection to the database on the tmpfs before the test ends.
    modMain::DB->Close();
    modMain::DB.reset();
}
