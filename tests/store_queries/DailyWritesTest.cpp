// The writes of one time-log entry or expense together with its comment: all of it or nothing,
// also when the engine refuses the comment, and the entries around a day that the overlap
// checks see.
#include "tests/store_queries/StoreFixture.h"
#include "tests/support/SendStates.h"

namespace {

using storetest::StoreFixture;

class RowWithComment : public StoreFixture {
protected:
    // The engine refuses every write of the table's comments from now on.
    static void RefuseComments(const char *table)
    {
        for (const char *what : {"INSERT", "UPDATE", "DELETE"})
            Exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk quota "
                                "exceeded'); END")
                     .arg(QLatin1String(table), QLatin1String(what)));
    }
    static QString Row(double id)
    {
        const QVariant start = Scalar(QStringLiteral("SELECT cStarttime FROM tblDaily WHERE cID = ?"), {id});
        const QVariant sec = Scalar(QStringLiteral("SELECT cSec FROM tblDaily WHERE cID = ?"), {id});
        if (!start.isValid())
            return QStringLiteral("<none>");
        return QStringLiteral("%1+%2").arg(start.toDouble()).arg(sec.toDouble());
    }
};

TEST_F(RowWithComment, ATimeLogEntryIsWrittenWithItsCommentOrNotAtAll)
{
    AddDaily(1, 1, 20240105, 9 * 3600, 3600);
    AddComment("tblDailyComments", 1, 1, QStringLiteral("before"));
    RefuseComments("tblDailyComments");

    modDBchr::DailyValues v;
    v.name = QStringLiteral("entry");
    v.start = 10 * 3600;
    v.sec = 1800;
    v.taskID = 7;
    v.catID = 8;
    v.comment = QStringLiteral("after");

    // A changed comment, then none at all: the new times never stay without it.
    QString why;
    EXPECT_NE(modDBchr::UpdateDailyEntry(1, v, &why), 0);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Row(1), QStringLiteral("32400+3600"));
    v.comment.clear();
    EXPECT_NE(modDBchr::UpdateDailyEntry(1, v), 0);
    EXPECT_EQ(Row(1), QStringLiteral("32400+3600"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cComments FROM tblDailyComments WHERE cID = 1")).toString(),
              QStringLiteral("before"));

    // A delete takes the entry only with its comment.
    EXPECT_NE(modDBchr::DeleteDailyEntry(1), 0);
    EXPECT_EQ(Row(1), QStringLiteral("32400+3600"));

    // A new entry whose comment cannot be written leaves nothing behind.
    v.comment = QStringLiteral("new");
    double id = -1;
    EXPECT_NE(modDBchr::AddDailyEntry(20240105, v, &id), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDaily")), 1);
}

TEST_F(RowWithComment, AnExpenseIsWrittenWithItsCommentOrNotAtAll)
{
    AddExp(1, 1, 20240105);
    AddComment("tblDailyExpComments", 1, 1, QStringLiteral("before"));
    RefuseComments("tblDailyExpComments");

    modDBchr::ExpenseEntry e;
    ASSERT_EQ(modDBchr::ReadExpense(1, e), 0);
    e.cPayee = QStringLiteral("Elsewhere");
    e.comment = QStringLiteral("after");
    EXPECT_NE(modDBchr::UpdateExpense(e), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("Shop"));
    EXPECT_NE(modDBchr::DeleteExpense(1), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
    modDBchr::ExpenseEntry fresh = e;
    fresh.cID = 0;
    EXPECT_NE(modDBchr::InsertExpense(fresh), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
}

using Around = StoreFixture;

TEST_F(Around, TheEntriesThatReachIntoADayAndThoseOfTheNextDay)
{
    const double h = 3600;
    AddDaily(1, 1, 20240103, 20 * h, 30 * h);   // the 3rd 20:00 for 30 hours: up to the 5th 02:00
    AddDaily(2, 1, 20240104, 22 * h, 2 * h);    // ends at the 5th's midnight: touches it only
    AddDaily(3, 1, 20240104, 23 * h, 2 * h);    // up to the 5th 01:00
    AddDaily(4, 1, 20240104, 10 * h, h);        // the day before, not reaching in
    AddDaily(5, 1, 20240105, 9 * h, h);         // the day's own
    AddDaily(6, 1, 20240106, 0.25 * h, 0.5 * h);   // the next day's
    AddDaily(7, 1, 20240107, 1 * h, h);         // two days on
    AddDaily(8, 2, 20240104, 23 * h, 2 * h);    // another person's
    Exec(QStringLiteral("INSERT INTO tblDaily VALUES (9, 1, 'parked', 1, 0, 7200, 20240105, 7, 8, 0)"));

    std::vector<modMain::TimeSpan> spans;
    ASSERT_EQ(modDBchr::EntrySpansAround(20240105, -1, spans), 0);
    QStringList got;
    for (const auto &s : spans)
        got << QStringLiteral("%1:%2..%3").arg(s.day).arg(s.start / h).arg(s.end / h);
    EXPECT_EQ(got.join(u' '), QStringLiteral("20240103:-28..2 20240104:-1..1 20240105:9..10 20240106:24.25..24.75"));

    ASSERT_EQ(modDBchr::EntrySpansAround(20240105, 3, spans), 0);
    EXPECT_EQ(spans.size(), 3u) << "the own entry is left out";
}

} // namespace

namespace {

// Every sender reads its row here just before the request: what the service has accepted is
// refused whatever state the sender saw earlier; another user's row and a row that is gone are
// not stored for this one; an expense amount that cannot be read is never sent.
using SendOnce = StoreFixture;

TEST_F(SendOnce, ARowIsPreparedForItsRequestFromItsStoredState)
{
    Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (7, 1, 'Design', 4, 0, 0)"));
    struct Case {
        int chk;
        modDBchr::Upload::Verdict verdict;
    } cases[] = {{0, modDBchr::Upload::Send}, {1, modDBchr::Upload::Accepted}, {2, modDBchr::Upload::Send},
                 {3, modDBchr::Upload::Send}};
    double id = 0;
    for (const Case &c : cases) {
        ++id;
        AddDaily(id, 1, 20240105, 9 * 3600, 1800, c.chk);
        AddComment("tblDailyComments", id, 1, QStringLiteral("own %1").arg(id));
        AddExp(id, 1, 20240105, c.chk);
        modDBchr::EntryUpload entry;
        ASSERT_EQ(modDBchr::PrepareUpload(id, entry), 0) << c.chk;
        EXPECT_EQ(entry.verdict, c.verdict) << c.chk;
        EXPECT_EQ(entry.entry.cChk, c.chk);
        modDBchr::ExpenseUpload expense;
        ASSERT_EQ(modDBchr::PrepareUpload(id, expense), 0) << c.chk;
        EXPECT_EQ(expense.verdict, c.verdict) << c.chk;
        if (c.verdict == modDBchr::Upload::Accepted) {
            EXPECT_TRUE(entry.request.params.isEmpty());
            EXPECT_TRUE(expense.request.params.isEmpty());
            continue;
        }
        EXPECT_TRUE(entry.request.params.startsWith(
            QStringLiteral("action=addTime&cmt=own+%1&prj=4&task=7&tc=8&start=202401050900&end=202401050930").arg(id)))
            << entry.request.params.toStdString();
        EXPECT_TRUE(expense.request.params.startsWith(QStringLiteral("action=addExpense&cmt=&prj=4&task=7&ec=3&amount=1.00")))
            << expense.request.params.toStdString();
    }

    AddDaily(9, 2, 20240105);
    AddExp(9, 2, 20240105);
    Exec(QStringLiteral("INSERT INTO tblDailyExp VALUES (10, 1, 3, 'abc', 20240105, 36000, 7, 9, 'Shop', NULL, 0)"));
    modDBchr::EntryUpload entry;
    modDBchr::ExpenseUpload expense;
    for (double missing : {9.0, 11.0}) {
        EXPECT_EQ(modDBchr::PrepareUpload(missing, entry), modDBchr::ErrNoEntry) << missing;
        EXPECT_EQ(modDBchr::PrepareUpload(missing, expense), modDBchr::ErrExpenseMissing) << missing;
    }
    ASSERT_EQ(modDBchr::PrepareUpload(10, expense), 0);
    EXPECT_EQ(expense.verdict, modDBchr::Upload::AmountUnread);
    EXPECT_TRUE(expense.request.params.isEmpty());
}

// The one row upload of every sender: nothing goes out for a row the service has accepted, one
// that is gone or an expense whose amount cannot be read; a sent row keeps the state its reply
// gives, in the store as in the outcome, and the bulk upload's way keeps the state on a reply
// about the account or the request as a whole.
TEST_F(SendOnce, TheRowUploadSendsTheStoredRowAndKeepsTheStateItsReplyGives)
{
    using Outcome = modDBchr::UploadOutcome;
    Exec(QStringLiteral("INSERT INTO tblProjTasks VALUES (7, 1, 'Design', 4, 0, 0)"));
    const QString head = QStringLiteral("<?xml version=\"1.0\" ?>\n");
    struct Case {
        QString reply;
        modDBchr::OnRefusal onRefusal;
        Outcome::Kind kind;
        int16_t code;
        int16_t stored;   // the row's cChk afterwards (it was 3)
    } cases[] = {
        {head + "<RESULT><ID>4</ID></RESULT>", modDBchr::OnRefusal::SendAgain, Outcome::Accepted, 0, 1},
        {head + "<ERROR><CODE>7</CODE></ERROR>", modDBchr::OnRefusal::SendAgain, Outcome::Rejected, 7, 3},
        {head + "<ERROR><CODE>3</CODE></ERROR>", modDBchr::OnRefusal::SendAgain, Outcome::Refused, 3, 2},
        {head + "<ERROR><CODE>3</CODE></ERROR>", modDBchr::OnRefusal::KeepState, Outcome::Refused, 3, 3},
        {QString(), modDBchr::OnRefusal::KeepState, Outcome::NoAnswer, 100, 2},
        {QStringLiteral("<html><body>Sign in</body></html>"), modDBchr::OnRefusal::SendAgain, Outcome::NoAnswer, 100, 2},
    };
    double id = 0;
    for (const Case &c : cases) {
        ++id;
        AddDaily(id, 1, 20240105, 9 * 3600, 1800, 3);
        AddExp(id, 1, 20240105, 3);
        QStringList sent;
        const modDBchr::UploadSender send = [&](const modHttp::ServiceRequest &request) {
            sent << request.params.section(u'&', 0, 0);
            return c.reply;
        };
        modDBchr::EntryUpload entry;
        const Outcome e = modDBchr::UploadRow(id, entry, send, c.onRefusal);
        modDBchr::ExpenseUpload expense;
        const Outcome x = modDBchr::UploadRow(id, expense, send, c.onRefusal);
        EXPECT_EQ(sent, (QStringList{"action=addTime", "action=addExpense"})) << id;
        for (const Outcome &o : {e, x}) {
            EXPECT_EQ(o.kind, c.kind) << id;
            EXPECT_EQ(o.code, c.code) << id;
            EXPECT_EQ(o.state, c.stored) << id;
            EXPECT_EQ(o.error, 0) << id;
            EXPECT_FALSE(o.StateLost()) << id;
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDaily WHERE cID = ?"), {id}).toInt(), c.stored) << id;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDailyExp WHERE cID = ?"), {id}).toInt(), c.stored) << id;
    }

    // Nothing goes out: accepted already, not stored (another user's), an amount not read.
    AddDaily(20, 1, 20240105, 9 * 3600, 1800, 1);
    AddExp(20, 1, 20240105, 1);
    AddDaily(21, 2, 20240105);
    AddExp(21, 2, 20240105);
    Exec(QStringLiteral("INSERT INTO tblDailyExp VALUES (22, 1, 3, 'abc', 20240105, 36000, 7, 9, 'Shop', NULL, 0)"));
    int requests = 0;
    const modDBchr::UploadSender count = [&](const modHttp::ServiceRequest &) {
        ++requests;
        return QString();
    };
    modDBchr::EntryUpload entry;
    modDBchr::ExpenseUpload expense;
    EXPECT_EQ(modDBchr::UploadRow(20, entry, count).kind, Outcome::AlreadyAccepted);
    EXPECT_EQ(modDBchr::UploadRow(20, expense, count).kind, Outcome::AlreadyAccepted);
    EXPECT_EQ(modDBchr::UploadRow(21, entry, count).kind, Outcome::NotStored);
    EXPECT_EQ(modDBchr::UploadRow(21, expense, count).kind, Outcome::NotStored);
    const Outcome unread = modDBchr::UploadRow(22, expense, count);
    EXPECT_EQ(unread.kind, Outcome::AmountUnread);
    EXPECT_EQ(expense.expense.cAmount, QStringLiteral("abc"));
    EXPECT_EQ(requests, 0);

    // Sent, but the state could not be kept: the engine's number and text come back.
    AddDaily(30, 1, 20240105, 9 * 3600, 1800, 0);
    Exec(QStringLiteral("CREATE TRIGGER refuse_state BEFORE UPDATE ON tblDaily BEGIN SELECT RAISE(ABORT, 'disk quota "
                        "exceeded'); END"));
    const Outcome lost = modDBchr::UploadRow(30, entry, [](const modHttp::ServiceRequest &) {
        return QStringLiteral("<?xml version=\"1.0\" ?>\n<RESULT><ID>4</ID></RESULT>");
    });
    EXPECT_EQ(lost.kind, Outcome::Accepted);
    EXPECT_TRUE(lost.StateLost());
    EXPECT_NE(lost.error, 0);
    EXPECT_TRUE(lost.description.contains(QStringLiteral("disk quota"))) << lost.description.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDaily WHERE cID = 30")).toInt(), 0);
}

} // namespace
