// The day of the daily expenses without its window: a real database, expenses written into it
// with plain statements, and the day's rows edited, saved, deleted and sent through the model
// alone (the service answering through a stand-in sender).
#include "tests/store_queries/StoreFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReferenceBatch.h"

#include "base/modMain.h"
#include "expenses/ExpenseDayModel.h"

#include <QLocale>

#include <functional>
#include "tests/support/SendStates.h"

using storetest::StoreFixture;
using Field = ExpenseDayModel::Field;
using Mark = ExpenseDayModel::Mark;
using SendResult = ExpenseDayModel::SendResult;

namespace {

constexpr int32_t kDay = 20240315;
constexpr int32_t kOtherDay = 20240316;

const QString kPrompt = QStringLiteral("(new expense)");
const QString kAccepted = QStringLiteral("<?xml version=\"1.0\" ?>\n<RESULT><ID>4</ID></RESULT>");

class ExpenseDayModelTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        modMain::InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
        // Task 10 belongs to project 1, task 20 to project 2.
        using namespace testdata;
        ASSERT_EQ(modDBchr::SaveReferenceDownload(Batch({Project(1, "Alpha", "TRUE", {Task(10, "Design", "TRUE")}),
                                                         Project(2, "Beta", "TRUE", {Task(20, "Build", "TRUE")})},
                                                        {ExpCateg(3, "Fuel"), ExpCateg(4, "Meals")}),
                                                  false),
                  0);
    }
    void TearDown() override
    {
        StoreFixture::TearDown();
        modMain::InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    static void Expense(double id, int32_t day, int chk = 0, const QString &payee = QStringLiteral("Shop"),
                        const QString &amount = QStringLiteral("1.00"), const QString &comment = QString(),
                        double task = 10, double project = 1, int user = 1)
    {
        Exec(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, cProjID, "
                            "cPayee, cCode, cChk) VALUES (?, ?, 3, ?, ?, 36000, ?, ?, ?, NULL, ?)"),
             {id, user, amount, double(day), task, project, payee, chk});
        if (!comment.isEmpty())
            AddComment("tblDailyExpComments", id, user, comment);
    }
    // A stored field of an expense as text, "<none>" when the expense is gone.
    static QString Stored(const char *column, double id)
    {
        const QVariant v =
            Scalar(QStringLiteral("SELECT %1 FROM tblDailyExp WHERE cID = ?").arg(QLatin1String(column)), {id});
        return v.isValid() ? v.toString() : QStringLiteral("<none>");
    }
    static double Number(const char *column, double id)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM tblDailyExp WHERE cID = ?").arg(QLatin1String(column)), {id}).toDouble();
    }
    static QString Comment(double id)
    {
        const QVariant v = Scalar(QStringLiteral("SELECT cComments FROM tblDailyExpComments WHERE cID = ?"), {id});
        return v.isValid() ? v.toString() : QStringLiteral("<none>");
    }
    static int RowOf(const ExpenseDayModel &day, double id)
    {
        for (int r = 0; r < day.Rows(); ++r)
            if (day.At(r).id == std::optional<double>(id))
                return r;
        return -1;
    }
    // The rows as "id:payee", a row never saved as "new:payee", an unsaved one marked with "*".
    static QString RowsOf(const ExpenseDayModel &day)
    {
        QStringList out;
        for (int r = 0; r < day.Rows(); ++r) {
            const ExpenseDayModel::Row &row = day.At(r);
            out << (row.id ? QString::number(*row.id) : QStringLiteral("new")) + u':' + row.payee
                       + (row.mark == Mark::Unsaved ? QStringLiteral("*") : QString());
        }
        return out.join(u' ');
    }
    // A day of four stored expenses A to D, the payees of 2, 3 and 4 edited and not saved, an
    // empty new row and a new row filled in.
    void FourExpensesWithEdits(ExpenseDayModel &day)
    {
        Expense(1, kDay, 0, QStringLiteral("A"));
        Expense(2, kDay, 0, QStringLiteral("B"));
        Expense(3, kDay, 0, QStringLiteral("C"));
        Expense(4, kDay, 0, QStringLiteral("D"));
        ASSERT_EQ(day.Load(kDay), 0);
        day.SetText(RowOf(day, 2), Field::Payee, QStringLiteral("B2"));
        day.SetText(RowOf(day, 3), Field::Payee, QStringLiteral("C2"));
        day.SetText(RowOf(day, 4), Field::Payee, QStringLiteral("D2"));
        day.AddRow(kPrompt, 36000);
        NewRow(day, QStringLiteral("New"), QStringLiteral("4"));
    }
    // A new row filled as a person fills the editor.
    static int NewRow(ExpenseDayModel &day, const QString &payee, const QString &amount)
    {
        const int row = day.AddRow(kPrompt, 36000);
        day.SetText(row, Field::Payee, payee);
        day.SetCategory(row, 3, QStringLiteral("Fuel"));
        day.PickTask(row, {10, QStringLiteral("Design"), 1, QStringLiteral("Alpha")});
        day.SetText(row, Field::Amount, amount);
        return row;
    }
};

// ---- saving ------------------------------------------------------------------------------------------

TEST_F(ExpenseDayModelTest, ANewRowIsStoredOnTheShownDayAndShowsWhatWasStored)
{
    ExpenseDayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    const int row = day.AddRow(kPrompt, 36000);
    EXPECT_EQ(day.At(row).mark, Mark::Fresh);
    EXPECT_EQ(day.At(row).amount, QStringLiteral("0.00"));
    EXPECT_EQ(day.UnsavedRows(), 0) << "a row nothing was typed into has nothing to lose";

    day.SetText(row, Field::Payee, QStringLiteral("  O'Brien's  "));
    day.SetCategory(row, 4, QStringLiteral("Meals"));
    day.PickTask(row, {20, QStringLiteral("Build"), 2, QStringLiteral("Beta")});
    day.SetText(row, Field::Amount, QStringLiteral("1,234.5"));
    day.SetText(row, Field::Code, QStringLiteral(" R7 "));
    day.SetText(row, Field::Comment, QStringLiteral("lunch"));
    EXPECT_TRUE(day.SetTime(row, 52200));
    EXPECT_EQ(day.UnsavedRows(), 1);
    ASSERT_EQ(day.Write(row), 0);

    const ExpenseDayModel::Row &saved = day.At(row);
    EXPECT_EQ(saved.id, std::optional<double>(1));
    EXPECT_EQ(saved.day, std::optional<int32_t>(kDay));
    EXPECT_EQ(saved.chk, 0);
    EXPECT_EQ(saved.mark, Mark::Untouched);
    EXPECT_EQ(saved.amount, QStringLiteral("1,234.50"));
    EXPECT_EQ(day.UnsavedRows(), 0);
    EXPECT_EQ(Stored("cPayee", 1), QStringLiteral("O'Brien's"));
    EXPECT_EQ(Stored("cAmount", 1), QStringLiteral("1234.50"));
    EXPECT_EQ(Stored("cCode", 1), QStringLiteral("R7"));
    EXPECT_EQ(Number("cDate", 1), kDay);
    EXPECT_EQ(Number("cTime", 1), 52200);
    EXPECT_EQ(Number("cTaskID", 1), 20);
    EXPECT_EQ(Number("cProjID", 1), 2);
    EXPECT_EQ(Number("cExpID", 1), 4);
    EXPECT_EQ(Comment(1), QStringLiteral("lunch"));

    // Written again over the stored expense: no second one; an emptied comment goes.
    day.SetText(row, Field::Amount, QStringLiteral("7.5"));
    day.SetText(row, Field::Comment, QString());
    ASSERT_EQ(day.Write(row), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
    EXPECT_EQ(Stored("cAmount", 1), QStringLiteral("7.50"));
    EXPECT_EQ(Comment(1), QStringLiteral("<none>"));
    EXPECT_EQ(day.At(row).amount, QStringLiteral("7.50"));

    // The time the row has already is no edit.
    EXPECT_FALSE(day.SetTime(row, 52200));
    EXPECT_EQ(day.At(row).mark, Mark::Untouched);
}

// A new row is stored only once it is an expense: a payee of its own, a category and a task.
// Whatever reaches the write, a row that still has the prompt as its payee, or no category or
// task, is refused and nothing is stored.
// The New command's row: the day's new row nothing was typed into is made new again (the prompt
// and the time of now) rather than joined by a second; a new row with anything typed into it, or
// a stored one, is never taken.
TEST_F(ExpenseDayModelTest, NewTakesTheNewRowNothingWasTypedIntoAndOnlyThatOne)
{
    Expense(1, kDay, 0, QStringLiteral("A"));
    ExpenseDayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    const int fresh = day.NewRow(kPrompt, 36000);
    EXPECT_EQ(RowsOf(day), QStringLiteral("1:A new:(new expense)"));
    EXPECT_EQ(day.NewRow(QStringLiteral("(νέο έξοδο)"), 39600), fresh);
    EXPECT_EQ(RowsOf(day), QStringLiteral("1:A new:(νέο έξοδο)"));
    EXPECT_EQ(day.At(fresh).time, 39600);
    EXPECT_EQ(day.At(fresh).mark, Mark::Fresh);

    // Anything typed, the time picked included, makes it an expense being written: New adds one.
    day.SetTime(fresh, 40000);
    EXPECT_EQ(day.NewRow(kPrompt, 36000), 2);
    day.SetText(2, Field::Amount, QStringLiteral("4"));
    EXPECT_EQ(day.NewRow(kPrompt, 36000), 3);
    EXPECT_EQ(RowsOf(day), QStringLiteral("1:A new:(νέο έξοδο)* new:(new expense)* new:(new expense)"));
    EXPECT_EQ(day.At(fresh).time, 40000);
}

TEST_F(ExpenseDayModelTest, ANewRowWithoutPayeeCategoryOrTaskIsNeverStored)
{
    ExpenseDayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    const struct {
        const char *what;
        std::function<void(ExpenseDayModel &, int)> fill;
    } cases[] = {
        {"only a memo", [](ExpenseDayModel &d, int r) { d.SetText(r, Field::Comment, QStringLiteral("memo")); }},
        {"the prompt as payee",
         [](ExpenseDayModel &d, int r) {
             d.SetCategory(r, 3, QStringLiteral("Fuel"));
             d.PickTask(r, {10, QStringLiteral("Design"), 1, QStringLiteral("Alpha")});
             d.SetText(r, Field::Amount, QStringLiteral("2"));
         }},
        {"a blank payee",
         [](ExpenseDayModel &d, int r) {
             d.SetText(r, Field::Payee, QStringLiteral("  "));
             d.SetCategory(r, 3, QStringLiteral("Fuel"));
             d.PickTask(r, {10, QStringLiteral("Design"), 1, QStringLiteral("Alpha")});
         }},
        {"no category",
         [](ExpenseDayModel &d, int r) {
             d.SetText(r, Field::Payee, QStringLiteral("Shop"));
             d.PickTask(r, {10, QStringLiteral("Design"), 1, QStringLiteral("Alpha")});
         }},
        {"no task",
         [](ExpenseDayModel &d, int r) {
             d.SetText(r, Field::Payee, QStringLiteral("Shop"));
             d.SetCategory(r, 3, QStringLiteral("Fuel"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int row = day.AddRow(kPrompt, 36000);
        c.fill(day, row);
        QString why;
        EXPECT_EQ(day.Write(row, &why), ExpenseDayModel::ErrIncomplete);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(day.Save(row).error, ExpenseDayModel::ErrIncomplete);
        EXPECT_FALSE(day.At(row).id.has_value());
        EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 0);
    }
    // The prompt typed back in by the person is still no payee.
    const int row = NewRow(day, kPrompt, QStringLiteral("2"));
    EXPECT_EQ(day.Write(row), ExpenseDayModel::ErrIncomplete);
    day.SetText(row, Field::Payee, QStringLiteral("Shop"));
    EXPECT_EQ(day.Write(row), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
}

// An amount typed in the run's number form is stored in the one stored form and shown again in
// the run's form.
TEST_F(ExpenseDayModelTest, AnAmountIsStoredInOneFormWhateverTheLocale)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *typed, *stored, *shown;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "1,234.5", "1234.50", "1,234.50"},
        {QLocale::English, QLocale::UnitedStates, ".5", "0.50", "0.50"},
        {QLocale::German, QLocale::Germany, "1.234,5", "1234.50", "1.234,50"},
        {QLocale::German, QLocale::Germany, "2.000", "2000.00", "2.000,00"},
        {QLocale::Greek, QLocale::Greece, "0,75", "0.75", "0,75"},
        {QLocale::French, QLocale::France, "1.000.000,1", "1000000.10", "1.000.000,10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        modMain::InitSeparators(QLocale(c.language, c.territory));
        ExpenseDayModel day;
        ASSERT_EQ(day.Load(kDay), 0);
        const int row = NewRow(day, QStringLiteral("Shop"), QString::fromLatin1(c.typed));
        ASSERT_EQ(day.Write(row), 0);
        const double id = *day.At(row).id;
        EXPECT_EQ(Stored("cAmount", id), QString::fromLatin1(c.stored));
        EXPECT_EQ(day.At(row).amount, QString::fromLatin1(c.shown));
        // Read again, the same amount.
        ASSERT_EQ(day.Reload(), 0);
        EXPECT_EQ(day.At(RowOf(day, id)).amount, QString::fromLatin1(c.shown));
    }
}

TEST_F(ExpenseDayModelTest, AWriteThatFailsKeepsTheRowAndItsEdits)
{
    Expense(1, kDay, 1, QStringLiteral("Accepted"), QStringLiteral("9.00"));
    Expense(2, kDay, 0, QStringLiteral("Gone"));
    ExpenseDayModel day;
    ASSERT_EQ(day.Load(kDay), 0);

    // Accepted by the service: never written over.
    day.SetText(0, Field::Amount, QStringLiteral("1.00"));
    QString why;
    EXPECT_EQ(day.Write(0, &why), modDBchr::ErrExpenseSent);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(day.At(0).mark, Mark::Unsaved);
    EXPECT_EQ(Stored("cAmount", 1), QStringLiteral("9.00"));

    // Deleted behind the rows' back: nothing to write over.
    Exec(QStringLiteral("DELETE FROM tblDailyExp WHERE cID = 2"));
    day.SetText(1, Field::Payee, QStringLiteral("Still gone"));
    EXPECT_EQ(day.Write(1), modDBchr::ErrExpenseMissing);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);

    // The database away: the save writes nothing, tells nothing on and reads nothing again.
    const int row = NewRow(day, QStringLiteral("Shop"), QStringLiteral("3"));
    modMain::DB->Close();
    bool told = false;
    const ExpenseDayModel::SaveResult saved = day.Save(row, [&](int) { told = true; });
    EXPECT_NE(saved.error, 0);
    EXPECT_FALSE(saved.description.isEmpty());
    EXPECT_FALSE(told);
    EXPECT_EQ(RowsOf(day), QStringLiteral("1:Accepted* 2:Still gone* new:Shop*"));
    EXPECT_EQ(day.At(row).amount, QStringLiteral("3"));

    // Nor does a delete take a row whose expense it could not delete.
    EXPECT_NE(day.Delete(0), 0);
    EXPECT_NE(day.DeleteDay(), 0);
    EXPECT_NE(day.DeleteAllDays(), 0);
    EXPECT_EQ(day.Rows(), 3);
    EXPECT_TRUE(day.HasDay());
}

// Saving one row reads the day again: the other rows' edits not saved yet stay on their expenses
// (whose send state is the store's), a row never saved comes back at the end, and a row whose
// expense is gone, or a new row nothing was typed into, is not kept.
TEST_F(ExpenseDayModelTest, ASaveReadsTheDayAgainAndTheOtherRowsKeepTheirEdits)
{
    ExpenseDayModel day;
    ASSERT_NO_FATAL_FAILURE(FourExpensesWithEdits(day));
    day.SetText(RowOf(day, 1), Field::Payee, QStringLiteral("A2"));
    // Meanwhile, behind the rows: expense 3 deleted, 4 accepted by the bulk upload, 5 added.
    Exec(QStringLiteral("DELETE FROM tblDailyExp WHERE cID = 3"));
    Exec(QStringLiteral("UPDATE tblDailyExp SET cChk = 1 WHERE cID = 4"));
    Expense(5, kDay, 0, QStringLiteral("E"));

    // The saved row is told while it is written and the day not read again yet.
    QString whenWritten;
    const ExpenseDayModel::SaveResult saved = day.Save(RowOf(day, 1), [&](int row) {
        whenWritten = QStringLiteral("%1 %2 %3").arg(RowsOf(day), day.At(row).payee, Stored("cPayee", 1));
    });
    ASSERT_EQ(saved.error, 0);
    EXPECT_EQ(whenWritten, QStringLiteral("1:A2 2:B2* 3:C2* 4:D2* new:(new expense) new:New* A2 A2"));
    EXPECT_EQ(saved.unsaved, 4);

    EXPECT_EQ(RowsOf(day), QStringLiteral("1:A2 2:B2* 4:D2* 5:E new:New*"));
    EXPECT_EQ(day.At(RowOf(day, 4)).chk, 1);
    EXPECT_EQ(day.UnsavedRows(), 3);
    EXPECT_EQ(Stored("cPayee", 2), QStringLiteral("B"));
    EXPECT_EQ(Stored("cPayee", 3), QStringLiteral("<none>"));
    EXPECT_EQ(day.Total(), 4 * 100 + 400) << "the four stored amounts of 1.00 and the kept 4.00";

    // The kept rows save in their turn; a row the service accepted meanwhile refuses.
    ASSERT_EQ(day.Save(day.Rows() - 1).error, 0);
    ASSERT_EQ(day.Save(RowOf(day, 2)).error, 0);
    EXPECT_EQ(day.Save(RowOf(day, 4)).error, modDBchr::ErrExpenseSent);
    EXPECT_EQ(RowsOf(day), QStringLiteral("1:A2 2:B2 4:D2* 5:E 6:New"));
}

// After the bulk upload sent expenses of the day, the rows show their stored send states; the
// edits of an expense still open to edits stay, those of one the service accepted meanwhile are
// dropped and handed back to be told.
TEST_F(ExpenseDayModelTest, TheSendStatesTakenAfterAnotherSendKeepOnlyTheEditsOfOpenRows)
{
    ExpenseDayModel day;
    ASSERT_NO_FATAL_FAILURE(FourExpensesWithEdits(day));
    // The bulk upload: 1 and 4 accepted, 2 turned down; 3 deleted meanwhile.
    Exec(QStringLiteral("UPDATE tblDailyExp SET cChk = 1 WHERE cID IN (1, 4)"));
    Exec(QStringLiteral("UPDATE tblDailyExp SET cChk = 3 WHERE cID = 2"));
    Exec(QStringLiteral("DELETE FROM tblDailyExp WHERE cID = 3"));

    std::vector<ExpenseDayModel::Row> dropped;
    ASSERT_EQ(day.TakeSendStates(&dropped), 0);
    EXPECT_EQ(RowsOf(day), QStringLiteral("1:A 2:B2* 4:D new:New*"));
    EXPECT_EQ(day.At(RowOf(day, 1)).chk, 1);
    EXPECT_EQ(day.At(RowOf(day, 2)).chk, 3);
    EXPECT_EQ(day.At(RowOf(day, 4)).chk, 1);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].payee, QStringLiteral("D2"));
    EXPECT_EQ(day.UnsavedRows(), 2);
    // Nothing in the rows refuses a save any more.
    ASSERT_EQ(day.Save(RowOf(day, 2)).error, 0);
    ASSERT_EQ(day.Save(day.Rows() - 1).error, 0);
    EXPECT_EQ(day.UnsavedRows(), 0);
}

// The total adds, in cents, the amounts typed into the rows that are amounts: an empty box, letters
// and a half-typed amount count for nothing, and no binary remainder ever shows. The run's number
// form decides what reads as an amount.
TEST_F(ExpenseDayModelTest, TheTotalAddsTheAmountsThatAreAmounts)
{
    const auto totalOf = [](const QStringList &typed) {
        ExpenseDayModel day;
        for (const QString &text : typed)
            day.SetText(day.AddRow(kPrompt, 36000), Field::Amount, text);
        return day.Total();
    };
    EXPECT_EQ(totalOf({"1,000.25", "", "abc", "0.75", "-1.00", "12,5", "3."}), 100000);
    EXPECT_EQ(totalOf({}), 0);
    EXPECT_EQ(totalOf({"0.10", "0.20"}), 30);
    EXPECT_EQ(amounts::Show(totalOf({"0.10", "0.20"})), QStringLiteral("0.30"));
    // An amount from the limit on counts for nothing, and its row keeps why for the save's check.
    EXPECT_EQ(totalOf({"1,000,000,000,000", "1.00"}), 100);
    ExpenseDayModel day;
    const int row = day.AddRow(kPrompt, 36000);
    day.SetText(row, Field::Amount, QStringLiteral("1,000,000,000,000"));
    EXPECT_EQ(day.At(row).reading.problem, amounts::Problem::TooLarge);
    day.SetText(row, Field::Amount, QStringLiteral(" 12.5 "));
    EXPECT_TRUE(day.At(row).reading.Ok());
    EXPECT_EQ(day.At(row).reading.cents, 1250);
    modMain::InitSeparators(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(totalOf({"1.000,25", "0,75", "1,2,3", "2.000"}), 300100);
}

// ---- checks of a row ---------------------------------------------------------------------------------

// An earlier build's amount that the opening could not read (1.234: English 1.234 or 1234 with the
// decimal comma) is shown as it stands and is no amount, in the total or for a save, until the
// person corrects it; a save of another row leaves it so.
TEST_F(ExpenseDayModelTest, AnAmountThatCouldNotBeReadIsNoAmountUntilCorrected)
{
    Expense(1, kDay, 0, QStringLiteral("Old Inn"), QStringLiteral("1.234"));
    Expense(2, kDay, 0, QStringLiteral("Kiosk"), QStringLiteral("2.00"));
    ExpenseDayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    EXPECT_EQ(day.At(0).amount, QStringLiteral("1.234"));
    const struct {
        int row;
        const char *amount;
        bool unread;
    } checks[] = {
        {0, "1.234", true}, {0, " 1.234 ", true}, {0, "1,234", false}, {0, "1.23", false}, {1, "2.00", false}, {5, "1.234", false},
    };
    for (const auto &c : checks)
        EXPECT_EQ(day.AmountUnread(c.row, QString::fromLatin1(c.amount)), c.unread) << c.row << " " << c.amount;
    EXPECT_EQ(day.Total(), 200);
    // A half-typed amount counts for nothing either.
    day.SetText(1, Field::Amount, QStringLiteral("2,2"));
    EXPECT_EQ(day.Total(), 0);
    day.SetText(1, Field::Amount, QStringLiteral("2.00"));

    // Its payee edited, then another row saved: the day read again, it is still no amount.
    day.SetText(0, Field::Payee, QStringLiteral("Old Inn Ltd"));
    ASSERT_EQ(day.Save(1).error, 0);
    ASSERT_EQ(RowsOf(day), QStringLiteral("1:Old Inn Ltd* 2:Kiosk"));
    EXPECT_TRUE(day.AmountUnread(0, day.At(0).amount));
    EXPECT_EQ(day.Total(), 200);

    // Corrected and saved: stored in the one form, an amount like any other.
    day.SetText(0, Field::Amount, QStringLiteral("1,234"));
    EXPECT_EQ(day.Total(), 123600);
    ASSERT_EQ(day.Save(0).error, 0);
    EXPECT_EQ(Stored("cAmount", 1), QStringLiteral("1234.00"));
    EXPECT_EQ(day.At(0).amount, QStringLiteral("1,234.00"));
    EXPECT_FALSE(day.AmountUnread(0, day.At(0).amount));
}

// ---- deleting ----------------------------------------------------------------------------------------

TEST_F(ExpenseDayModelTest, DeletesTakeTheExpensesWithTheirCommentsAndANewRowOnlyFromTheRows)
{
    Expense(1, kDay, 0, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("note"));
    Expense(2, kDay, 1, QStringLiteral("Sent"), QStringLiteral("2.00"), QStringLiteral("sent note"));
    Expense(3, kDay, 2, QStringLiteral("Resend"));
    Expense(4, kOtherDay, 1, QStringLiteral("Sent later"));
    Expense(5, kOtherDay, 0, QStringLiteral("Later"));
    Expense(6, kDay, 1, QStringLiteral("Someone else's"), QStringLiteral("1.00"), QString(), 10, 1, 2);
    ExpenseDayModel day;
    ASSERT_EQ(day.Load(kDay), 0);
    ASSERT_EQ(RowsOf(day), QStringLiteral("1:A 2:Sent 3:Resend"));

    const int fresh = day.AddRow(kPrompt, 0);
    EXPECT_EQ(day.Delete(fresh), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 6) << "a new row touches no table";
    EXPECT_EQ(day.Delete(0), 0);
    EXPECT_EQ(Stored("cPayee", 1), QStringLiteral("<none>"));
    EXPECT_EQ(Comment(1), QStringLiteral("<none>"));
    EXPECT_EQ(RowsOf(day), QStringLiteral("2:Sent 3:Resend"));
    EXPECT_EQ(day.Delete(7), 0) << "no such row";

    // The accepted expenses of the day with their comments; the rows wait for the day read again.
    EXPECT_EQ(day.SentRows(), 1);
    EXPECT_EQ(day.DeleteSent(kDay), 0);
    EXPECT_EQ(Stored("cPayee", 2), QStringLiteral("<none>"));
    EXPECT_EQ(Comment(2), QStringLiteral("<none>"));
    EXPECT_EQ(Stored("cPayee", 4), QStringLiteral("Sent later"));
    ASSERT_EQ(day.Reload(), 0);
    EXPECT_EQ(RowsOf(day), QStringLiteral("3:Resend"));
    EXPECT_EQ(day.SentRows(), 0);
    EXPECT_EQ(day.DeleteSent(-1), 0);
    EXPECT_EQ(Stored("cPayee", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Stored("cPayee", 6), QStringLiteral("Someone else's"));

    EXPECT_EQ(day.DeleteDay(), 0);
    EXPECT_EQ(day.Rows(), 0);
    EXPECT_EQ(day.Day(), kDay);
    EXPECT_EQ(Stored("cPayee", 3), QStringLiteral("<none>"));
    EXPECT_EQ(Stored("cPayee", 5), QStringLiteral("Later")) << "another day stays";

    EXPECT_EQ(day.DeleteAllDays(), 0);
    EXPECT_FALSE(day.HasDay());
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1) << "only someone else's expense stays";
    EXPECT_EQ(day.Reload(), 13) << "no day to read";
    EXPECT_EQ(day.DeleteDay(), 13);
}

// ---- sending -----------------------------------------------------------------------------------------

TEST_F(ExpenseDayModelTest, ASendKeepsTheReplyAsTheSendStateInTheStoreAndTheRow)
{
    const struct {
        QString reply;
        int16_t state;
    } replies[] = {
        {kAccepted, 1},
        {QStringLiteral("<ERROR><CODE>7</CODE></ERROR>"), 3},
        {QStringLiteral("<ERROR><CODE>2</CODE></ERROR>"), 2},
        {QStringLiteral("<html><body>Sign in to the network</body></html>"), 2},
        {QString(), 2},
    };
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.reply.toStdString());
        Exec(QStringLiteral("DELETE FROM tblDailyExp"));
        Exec(QStringLiteral("DELETE FROM tblDailyExpComments"));
        // The row's own project is 1; its task 20 belongs to project 2, which is what goes.
        Expense(1, kDay, 3, QStringLiteral("Café 'Le Pont'"), QStringLiteral("1234.50"), QStringLiteral("a b"), 20, 1);
        QStringList requests;
        ExpenseDayModel day([&](const modHttp::ServiceRequest &r) {
            requests << r.params;
            return reply.reply;
        });
        ASSERT_EQ(day.Load(kDay), 0);
        ASSERT_TRUE(day.Sendable(0));
        const SendResult sent = day.Send(0);
        EXPECT_EQ(sent.kind, SendResult::Answered);
        EXPECT_EQ(sent.state, reply.state);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].startsWith(QStringLiteral(
            "action=addExpense&cmt=a+b&prj=2&task=20&ec=3&amount=1234.50&charge=202403151000&payee=Caf%C3%A9+%27Le+Pont%27&code=&")))
            << requests[0].toStdString();
        EXPECT_EQ(Number("cChk", 1), reply.state);
        EXPECT_EQ(day.At(0).chk, reply.state);
        EXPECT_EQ(day.Sendable(0), reply.state != 1);
    }
}

TEST_F(ExpenseDayModelTest, WhatIsSentAndWhatASendLeavesAlone)
{
    Expense(1, kDay, 0, QStringLiteral("Unsent"));
    Expense(2, kDay, 1, QStringLiteral("Sent"));
    Expense(3, kDay, 2, QStringLiteral("Resend"));
    Expense(4, kDay, 3, QStringLiteral("Rejected"));
    Expense(5, kDay, 0, QStringLiteral("Edited"));
    Expense(6, kDay, 0, QStringLiteral("Accepted meanwhile"));
    Expense(7, kDay, 0, QStringLiteral("Old Inn"), QStringLiteral("1.234"));
    Expense(8, kDay, 0, QStringLiteral("Gone"));
    int requests = 0;
    ExpenseDayModel day([&](const modHttp::ServiceRequest &) {
        ++requests;
        return kAccepted;
    });
    ASSERT_EQ(day.Load(kDay), 0);
    day.SetText(RowOf(day, 5), Field::Payee, QStringLiteral("Edited again"));
    const int fresh = day.AddRow(kPrompt, 0);
    const int typed = NewRow(day, QStringLiteral("Typed"), QStringLiteral("2"));

    // What the menus offer: saved rows, not accepted yet, without edits not saved.
    const struct {
        int row;
        bool sendable;
    } rows[] = {{RowOf(day, 1), true}, {RowOf(day, 2), false}, {RowOf(day, 3), true}, {RowOf(day, 4), true},
                {RowOf(day, 5), false}, {fresh, false}, {typed, false}, {-1, false}, {day.Rows(), false}};
    for (const auto &r : rows)
        EXPECT_EQ(day.Sendable(r.row), r.sendable) << r.row;

    // Nothing stored to send.
    EXPECT_EQ(day.Send(typed).kind, SendResult::NotStored);
    EXPECT_EQ(day.Send(day.Rows()).kind, SendResult::NotStored);
    Exec(QStringLiteral("DELETE FROM tblDailyExp WHERE cID = 8"));
    EXPECT_EQ(day.Send(RowOf(day, 8)).kind, SendResult::NotStored);
    // Accepted by the bulk upload meanwhile: never sent twice, the row shows it.
    Exec(QStringLiteral("UPDATE tblDailyExp SET cChk = 1 WHERE cID = 6"));
    const SendResult accepted = day.Send(RowOf(day, 6));
    EXPECT_EQ(accepted.kind, SendResult::AlreadyAccepted);
    EXPECT_EQ(day.At(RowOf(day, 6)).chk, 1);
    // An amount the opening could not read is never sent; the expense is named for the person.
    const SendResult unread = day.Send(RowOf(day, 7));
    EXPECT_EQ(unread.kind, SendResult::AmountUnread);
    EXPECT_EQ(unread.day, kDay);
    EXPECT_EQ(unread.payee, QStringLiteral("Old Inn"));
    EXPECT_EQ(unread.amount, QStringLiteral("1.234"));
    EXPECT_EQ(Number("cChk", 7), 0);
    EXPECT_EQ(requests, 0);

    // A state that cannot be stored leaves the row's own.
    ExpenseDayModel closing([&](const modHttp::ServiceRequest &) {
        modMain::DB->Close();
        return kAccepted;
    });
    ASSERT_EQ(closing.Load(kDay), 0);
    testenv::LogCapture log;
    const SendResult lost = closing.Send(RowOf(closing, 1));
    EXPECT_EQ(lost.kind, SendResult::StateNotStored);
    EXPECT_EQ(closing.At(RowOf(closing, 1)).chk, 0);
    // The person hears of it from the window; the engine's own words go to the log.
    const auto warnings = log.Warnings("tarv.windows.expenses");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("send state"))) << warnings[0].text.toStdString();
}

} // namespace
