// What the store answers when the database fails. A write or a read that returns its outcome
// hands the engine's number and text to its caller. A list or a look-up that answers with its
// default leaves the caller's list as it always did and writes the failure to the store's log;
// an answer that is simply empty writes nothing there.
#include "tests/store_queries/StoreFixture.h"
#include "tests/support/LogCapture.h"

#include "platform/forms/ComboBox.h"
#include "ui/Lists.h"

#include <QDate>

#include <functional>
#include "tests/support/SendStates.h"

namespace {

using storetest::StoreFixture;
using testenv::LogCapture;

// The one day that every fixture row and every dated call here uses.
constexpr int32_t kDay = 20240105;

// A read that answers with its default when the database cannot answer; true when the answer
// is that default.
struct QuietRead {
    const char *name;
    // True when the read gave its fallback value: empty, zero or false, depending on the call.
    std::function<bool()> answersDefault;
};

// The ids asked for (task 7, project 9, comment of entry 1) match the rows that FillEverything
// inserts, so on a live database each read finds something.
const QuietRead kQuietReads[] = {
    {"expense categories", [] { return modDBchr::ExpCategRows().empty(); }},
    {"payees", [] { return modDBchr::PayeeNames().isEmpty(); }},
    {"days with entries", [] { return modDBchr::DailyDays().empty(); }},
    {"days with expenses", [] { return modDBchr::ExpDays().empty(); }},
    {"projects", [] { return modDBchr::ProjectRows(false).empty(); }},
    {"tasks of a project", [] { return modDBchr::TaskRows(9, false).empty(); }},
    {"categories of a task", [] { return modDBchr::TaskCategRows(7).empty(); }},
    {"comment of an entry", [] { return modDBchr::GetDailyComment(1).isEmpty(); }},
    {"name of a task", [] { return modDBchr::GetTaskName(7).isEmpty(); }},
    {"name of a project", [] { return modDBchr::GetProjectName(9).isEmpty(); }},
    {"project of a task", [] { return modDBchr::GetTaskProjectID(7) == 0; }},
    {"day has records", [] { return !modDBchr::DayHasRecords(kDay, QStringLiteral("tblDaily")); }},
    {"calendar day", [] { return !modDBchr::DayHasEntries(kDay, modDBchr::DayEntries::Expenses); }},
    {"a project takes expenses", [] { return !modDBchr::CountExpenseProjects(); }},
    {"day before", [] { return modDBchr::GetNextPrevDailyDate(QDate(2024, 1, 6), false).isEmpty(); }},
    {"last id", [] { return modDBchr::GetLastID() == 0; }},
    {"number of categories", [] { return modDBchr::CountCategs() == 0; }},
};

class QuietReads : public StoreFixture {
protected:
    // One of everything the reads above look for, for the current user.
    static void FillEverything()
    {
        // One daily entry with its comment, an expense, project 9 with task 7, category 8 linked
        // to task 7 through tblTaskCategs, expense category 3 and user 1's settings row. All of it
        // is kDay or user 1, so every read above has a row to find.
        AddDaily(1, 1, kDay);
        AddComment("tblDailyComments", 1, 1, QStringLiteral("a comment"));
        AddExp(1, 1, kDay);
        Exec(QStringLiteral("INSERT INTO tblProjects VALUES (9, 1, 'Alpha', 0, 0)"));
        Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (7, 1, 'Design', 9, 0, 0)"));
        Exec(QStringLiteral("INSERT INTO tblCategs VALUES (8, 1, 'Meetings', 0)"));
        Exec(QStringLiteral("INSERT INTO tblTaskCategs VALUES (1, 7, 8, 0)"));
        Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (3, 1, 'Taxi', 0)"));
        Exec(QStringLiteral("INSERT INTO tblUsers (cUsrID, cPCUserName, cLangID, cTimeStart, cTimeEnd, cAutoStart, "
                            "cAutoSynch, cAutoCheck, cBalloons, cKey, cMask, cTimeOut) "
                            "VALUES (1, 'pat', 1033, 0, 0, 0, 0, 0, 0, '0', '0', 0)"));
    }
};

TEST_F(QuietReads, ADatabaseThatCannotAnswerGivesTheDefaultAndOneLineInTheStoresLog)
{
    FillEverything();
    // The database answers before it is closed: what follows is the failure's doing.
    for (const QuietRead &r : kQuietReads)
        EXPECT_FALSE(r.answersDefault()) << r.name;
    modMain::DB->Close();
    for (const QuietRead &r : kQuietReads) {
        // A fresh capture for each read, so every read is held to exactly one warning of its own.
        LogCapture log;
        EXPECT_TRUE(r.answersDefault()) << r.name;
        const auto warnings = log.Warnings("tarv.store");
        ASSERT_EQ(warnings.size(), 1u) << r.name;
        // The engine's number and its text.
        const QString number = QStringLiteral("error %1: ").arg(dao::ErrClosed);
        EXPECT_TRUE(warnings[0].text.contains(number)) << warnings[0].text.toStdString();
        EXPECT_FALSE(warnings[0].text.section(number, 1).trimmed().isEmpty()) << warnings[0].text.toStdString();
    }
}

// No rows are inserted here: the database works but has nothing, so each read gives its fallback,
// and no line may appear under any "tarv." category.
TEST_F(QuietReads, AnAnswerThatIsSimplyEmptyWritesNothingToTheLog)
{
    LogCapture log;
    for (const QuietRead &r : kQuietReads)
        EXPECT_TRUE(r.answersDefault()) << r.name;
    for (const LogCapture::Line &l : log.lines)
        EXPECT_FALSE(l.category.startsWith(QLatin1String("tarv."))) << l.category.toStdString() << ": "
                                                                     << l.text.toStdString();
}

TEST_F(QuietReads, AListOverABrokenTableEndsAsItAlwaysDidAndTheLogSaysWhy)
{
    AddDaily(1, 1, kDay);
    Exec(QStringLiteral("INSERT INTO tblExpCategs VALUES (3, 1, 'Taxi', 0)"));
    // Dropping the tables leaves the database open while every query on them fails.
    Exec(QStringLiteral("DROP TABLE tblExpCategs"));
    Exec(QStringLiteral("DROP TABLE tblDaily"));
    forms::ComboBox combo;
    {
        combo.AddItem(QStringLiteral("old"));
        LogCapture log;
        // The leftover "old" item is gone afterwards, and the store logs one warning naming the
        // missing table.
        ui::FillExpCategCombo(&combo);
        EXPECT_EQ(combo.ListCount(), 0);
        const auto warnings = log.Warnings("tarv.store");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("tblExpCategs"))) << warnings[0].text.toStdString();
    }
    {
        // The list of recorded days hears the store's outcome itself; the list's layer logs it.
        combo.AddItem(QStringLiteral("old"));
        LogCapture log;
        // This filler returns a non-zero outcome, and the warning comes under "tarv.ui", with none
        // under "tarv.store".
        EXPECT_NE(ui::FillRecordedDatesCombo(&combo), 0);
        EXPECT_EQ(combo.ListCount(), 0);
        const auto warnings = log.Warnings("tarv.ui");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("tblDaily"))) << warnings[0].text.toStdString();
        EXPECT_TRUE(log.Warnings("tarv.store").empty());
    }
}

// ---- outcomes handed to the caller -------------------------------------------------------------

using Outcome = std::function<int32_t(QString *error)>;

struct Write {
    const char *name;
    Outcome run;
};

modDBchr::DailyValues Values()
{
    modDBchr::DailyValues v;
    v.name = QStringLiteral("entry");
    // The start is in seconds, 12 * 3600 = 43200, with a 600-second length.
    v.start = 12 * 3600;
    v.sec = 600;
    v.taskID = 7;
    v.catID = 8;
    return v;
}

// With id 0 it serves the insert, and with id 1 the update of the expense row the test adds.
modDBchr::ExpenseEntry Expense(double id)
{
    modDBchr::ExpenseEntry e;
    e.cID = id;
    e.cExpID = 3;
    e.cAmount = QStringLiteral("2.50");
    e.cDate = kDay;
    e.cTaskID = 7;
    e.cProjID = 9;
    return e;
}

// In an order in which each of them goes through on a sound database.
const Write kWrites[] = {
    {"AddDailyEntry", [](QString *e) { double id = 0; return modDBchr::AddDailyEntry(kDay, Values(), &id, e); }},
    {"UpdateDailyEntry", [](QString *e) { return modDBchr::UpdateDailyEntry(1, Values(), e); }},
    {"SetDailySendState", [](QString *e) { return modDBchr::SetDailySendState(1, rowtypes::SendState::Resend, e); }},
    {"DeleteDailyEntry", [](QString *e) { return modDBchr::DeleteDailyEntry(1, e); }},
    {"DeleteDailyDay", [](QString *e) { return modDBchr::DeleteDailyDay(kDay, e); }},
    {"DeleteAllDaily", [](QString *e) { return modDBchr::DeleteAllDaily(e); }},
    {"InsertExpense", [](QString *e) { modDBchr::ExpenseEntry x = Expense(0); return modDBchr::InsertExpense(x, e); }},
    {"UpdateExpense", [](QString *e) { return modDBchr::UpdateExpense(Expense(1), e); }},
    {"SetExpenseState", [](QString *e) { return modDBchr::SetExpenseState(1, rowtypes::SendState::Resend, e); }},
    {"DeleteExpense", [](QString *e) { return modDBchr::DeleteExpense(1, e); }},
    {"DeleteSyncedExpDay", [](QString *e) { return modDBchr::DeleteSyncedExpDay(kDay, e); }},
    {"DeleteExpDay", [](QString *e) { return modDBchr::DeleteExpDay(kDay, e); }},
    {"DeleteAllExp", [](QString *e) { return modDBchr::DeleteAllExp(e); }},
};

class Outcomes : public StoreFixture {
protected:
    // One trigger per statement kind aborts with the text "disk is full", so every write to the
    // table fails with that engine text. The triggers are named refuse_<table>_<kind>, and Allow
    // drops exactly those names, so Allow only works on a table that Refuse has already handled.
    static void Refuse(const char *table)
    {
        for (const char *what : {"INSERT", "UPDATE", "DELETE"})
            Exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                     .arg(QLatin1String(table), QLatin1String(what)));
    }
    static void Allow(const char *table)
    {
        for (const char *what : {"INSERT", "UPDATE", "DELETE"})
            Exec(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(QLatin1String(table), QLatin1String(what)));
    }
};

TEST_F(Outcomes, AFailedWriteHandsTheEnginesTextToItsCallerAndASuccessClearsIt)
{
    AddDaily(1, 1, kDay);
    AddExp(1, 1, kDay);
    // State 1 gives DeleteSyncedExpDay a row to remove once the triggers are gone.
    AddExp(2, 1, kDay, 1);   // accepted by the service
    Refuse("tblDaily");
    Refuse("tblDailyExp");
    // Every write runs twice while refused, once with an error place and once with none, and both
    // must report failure.
    for (const Write &w : kWrites) {
        QString error = QStringLiteral("left from before");
        EXPECT_NE(w.run(&error), 0) << w.name;
        EXPECT_TRUE(error.contains(QStringLiteral("disk is full"))) << w.name << ": " << error.toStdString();
        // Without a place for the text the outcome is the same.
        EXPECT_NE(w.run(nullptr), 0) << w.name;
    }
    Allow("tblDaily");
    Allow("tblDailyExp");
    // Runs in the kWrites order, so that entry 1 and expense 1 are updated and re-stated before
    // they are deleted; a success must leave the preset text empty.
    for (const Write &w : kWrites) {
        QString error = QStringLiteral("left from before");
        EXPECT_EQ(w.run(&error), 0) << w.name << ": " << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << w.name;
    }
}

TEST_F(Outcomes, AReadTheDatabaseCannotAnswerHandsTheEnginesNumberAndText)
{
    // Output holders shared by the lambdas below, which capture them by reference.
    std::vector<modDBchr::DailyEntry> entries;
    std::vector<int32_t> days;
    std::vector<modMain::TimeSpan> spans;
    std::vector<modDBchr::ExpenseDayRow> dayRows;
    std::vector<modDBchr::ExpenseEntry> expenses;
    std::vector<modDBchr::UnsentExpense> unsent;
    modDBchr::DailyEntry entry;
    modDBchr::ExpenseEntry expense;
    // Preset to 7, so a failed look-up can be seen to leave the caller's value alone.
    int16_t rule = 7;
    const struct {
        const char *name;
        Outcome run;
    } reads[] = {
        {"LoadDailyEntries", [&](QString *e) { return modDBchr::LoadDailyEntries(kDay, entries, e); }},
        {"GetDailyEntry", [&](QString *e) { return modDBchr::GetDailyEntry(1, entry, e); }},
        {"RecordedDays", [&](QString *e) { return modDBchr::RecordedDays(days, e); }},
        {"EntrySpansAround", [&](QString *e) { return modDBchr::EntrySpansAround(kDay, -1, spans, e); }},
        {"DayOverlapRule", [&](QString *e) { return modDBchr::DayOverlapRule(kDay, 0, 60, -1, rule, e); }},
        {"LoadExpDay", [&](QString *e) { return modDBchr::LoadExpDay(kDay, dayRows, e); }},
        {"ReadExpense", [&](QString *e) { return modDBchr::ReadExpense(1, expense, e); }},
        {"LoadUnreadableAmounts", [&](QString *e) { return modDBchr::LoadUnreadableAmounts(expenses, e); }},
        {"LoadUnsentDaily", [&](QString *e) { return modDBchr::LoadUnsentDaily({}, entries, e); }},
        {"LoadUnsentExpenses", [&](QString *e) { return modDBchr::LoadUnsentExpenses({}, unsent, e); }},
    };
    modMain::DB->Close();
    for (const auto &r : reads) {
        QString error;
        EXPECT_EQ(r.run(&error), dao::ErrClosed) << r.name;
        // Besides the number, each read hands back the engine's text, which says that the database
        // is not open.
        EXPECT_TRUE(error.contains(QStringLiteral("not open"))) << r.name << ": " << error.toStdString();
    }
    // A rule that could not be found is no rule: the caller's value stands.
    EXPECT_EQ(rule, 7);
}

} // namespace
