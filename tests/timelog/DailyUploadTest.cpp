// Sending one entry from the daily log window to the reference service on loopback HTTPS: the
// bytes on the wire, the send state after each reply class, the refusals, and the automatic
// send after a save.
#include "tests/timelog/DailyFixture.h"

#include "base/RequestGuard.h"
#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Forms.h"
#include "tests/service/ServiceProcess.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "timelog/DailyRules.h"
#include "timelog/frmDaily.h"
#include "store/modDBchr.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include "tests/support/SendStates.h"

using namespace modMain;
using namespace dailyrules;
using testsvc::ServiceProcess;

namespace {

// The send states as stored.
constexpr int16_t NotSent = 0, Sent = 1, Resend = 2, Rejected = 3;

} // namespace

namespace {

// Account data for the reference service: two accounts, one of them locked. Task 10 offers only
// category 100, so an entry filed under 101 is refused.
const char Accounts[] = R"({
  "version": "1.0.0",
  "accounts": [
    { "username": "maria", "password": "s3cret é", "fullname": "Maria",
      "categories": [ { "id": 100, "name": "Drawing" }, { "id": 101, "name": "Meetings" } ],
      "projects": [ { "id": 1, "name": "Alpha", "tasks": [ { "id": 10, "name": "Design", "categories": [100] } ] } ] },
    { "username": "locked", "password": "x", "fullname": "L", "locked": true }
  ]
})";

class DailyUploadTest : public dailytest::DailyTest {
protected:
    void SetUp() override
    {
        DailyTest::SetUp();
        // Each test starts signed out, with its credentials already URL-encoded the way the
        // requests carry them.
        TimeOut = 15;
        ServerLoggedIn = false;
        UserNameURL = modHttp::URLEncode(QStringLiteral("maria"));
        PasswordURL = modHttp::URLEncode(QStringLiteral("s3cret é"));
    }
    void TearDown() override
    {
        // The CA file variable is removed so that no later test inherits it.
        testenv::UnsetEnv("TARV_CA_FILE");
        TimeOut = 15;
        DailyTest::TearDown();
    }
    void Start(ServiceProcess &svc, QStringList options = {})
    {
        // Each start gets a freshly written account file. If the service fails to start, its
        // output is shown in the failure.
        options << QStringLiteral("--data") << testsvc::WriteDataFile(Accounts);
        ASSERT_TRUE(svc.start(options)) << svc.output().toStdString();
        svc.pointProgramHere();
    }
    int ChkOf(double id)
    {
        // This reads cChk, the stored send state of one entry, straight from the table so it does
        // not depend on the window's copy.
        auto rs = DB->OpenRecordset(QStringLiteral("SELECT cChk FROM tblDaily WHERE cID = ?"), dao::dbOpenDefault, {id});
        rs->MoveFirst();
        return rs->Value(0).toInt();
    }
    QString Status() { return frmMain::Get()->lblMsg->Caption().trimmed(); }
    // The POST bodies the service saw, without their time stamps.
    QStringList Posts(const ServiceProcess &svc)
    {
        QStringList out;
        for (const QJsonObject &r : svc.requests())
            if (r["method"].toString() == QLatin1String("POST")) {
                QString b = r["body"].toString();
                // Everything from the last "&tstmp=" on is cut off. If a body has no such part,
                // lastIndexOf gives -1 and left(-1) keeps the whole body.
                out << b.left(b.lastIndexOf(QLatin1String("&tstmp=")));
            }
        return out;
    }
    // The password's non-ASCII letter goes out as the single byte %E9, while comments go out as
    // UTF-8. Compare %C3%A9 below.
    static QString Creds() { return QStringLiteral("&username=maria&password=s3cret+%E9"); }
    // Near midnight an entry of today cannot stand for one that has ended and one that has not.
    static bool AtTheEdgeOfTheDay()
    {
        const QTime now = QTime::currentTime();
        // Tests that need minutes 0–5 as finished and 23:58 as not yet ended are skipped before
        // 00:10 and after 23:50.
        return now < QTime(0, 10) || now > QTime(23, 50);
    }
    // Synch > Synchronize Day, the menu dropped down first as a person does.
    static void SendTheDay(frmDaily *w)
    {
        // Dropping the menu down and hiding it again lets the menu update its items as it would
        // for a person, before they are checked.
        w->mnuSynch->popup(QPoint(0, 0));
        w->mnuSynch->hide();
        ASSERT_TRUE(w->mnuSynch_Day->isEnabled());
        w->mnuSynch_Day->trigger();
    }
};

TEST_F(DailyUploadTest, EntriesGoOnTheWireAsStored)
{
    ServiceProcess svc;
    Start(svc);
    // All three entries fall on 2006-12-31. Entry 1 runs from 23:45 to 00:15 the next day.
    Entry(1, 20061231, 23 * 3600 + 45 * 60, 1800, QStringLiteral("a&b c"));
    Entry(2, 20061231, 8 * 3600 + 5 * 60 + 29, 600, QStringLiteral("é"));
    Entry(3, 20061231, 8 * 3600 + 10 * 60, 59 * 60 + 59);
    frmDaily *w = Open();
    ShowDay(w, 20061231);
    // The grid orders the entries by start time: entry 2 (08:05:29), then entry 3 (08:10), then
    // entry 1 (23:45).
    ASSERT_EQ(w->lstLog->Rows(), 3);
    // The window's copy differs from the stored entry: what is stored goes out.
    DB->Execute(QStringLiteral("UPDATE tblDaily SET cStarttime = %1 WHERE cID = 3").arg(8 * 3600 + 5 * 60 + 30),
                dao::dbFailOnError);
    // The grid still shows entry 3 at 08:10, so the post below, which starts at 08:06, must come
    // from the stored row.
    ASSERT_EQ(RowOf(w, 1).start, 8 * 3600 + 10 * 60.0);
    for (int r = 0; r < 3; ++r)
        w->SynchTimeLog(r);

    const QStringList posts = Posts(svc);
    ASSERT_EQ(posts.size(), 3);
    // Start and end are rounded to the nearest minute. 08:05:29 becomes 0805 and 08:15:29 becomes
    // 0815, while the stored 08:05:30 becomes 0806 and its end 09:05:29 becomes 0905.
    EXPECT_EQ(posts[0], QStringLiteral("action=addTime&cmt=%C3%A9&prj=1&task=10&tc=100&start=200612310805&end=200612310815") + Creds());
    EXPECT_EQ(posts[1], QStringLiteral("action=addTime&cmt=&prj=1&task=10&tc=100&start=200612310806&end=200612310905") + Creds());
    // An entry running past midnight is sent on its own day with hour 24: 23:45 plus 1800 s gives
    // end=200612312415.
    EXPECT_EQ(posts[2], QStringLiteral("action=addTime&cmt=a%26b+c&prj=1&task=10&tc=100&start=200612312345&end=200612312415") + Creds());
    // The sign-in is the first request the service sees, a query rather than a POST, so it does
    // not appear among the posts.
    EXPECT_EQ(svc.requests().first()["query"].toString().left(20), QStringLiteral("action=name&username"))
        << "the sign-in goes before the first POST";
    Q_UNUSED(w);
}

TEST_F(DailyUploadTest, CommentsAreSentAsUtf8)
{
    ServiceProcess svc;
    Start(svc);
    Entry(1, m_yesterday, 8 * 3600, 60, QStringLiteral("é Ω"));
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    w->SynchTimeLog(0);
    const QStringList posts = Posts(svc);
    ASSERT_EQ(posts.size(), 1);
    // The two letters go out as UTF-8 percent-encodings and the space as "+". The service decodes
    // them back to the original text.
    EXPECT_TRUE(posts[0].startsWith(QStringLiteral("action=addTime&cmt=%C3%A9+%CE%A9&prj=1&"))) << posts[0].toStdString();
    ASSERT_EQ(svc.received().size(), 1);
    EXPECT_EQ(svc.received()[0]["params"].toObject()["cmt"].toString(), QStringLiteral("é Ω"));
}

TEST_F(DailyUploadTest, AcceptanceMarksTheRowSentAndReadOnly)
{
    ServiceProcess svc;
    Start(svc);
    Entry(1, m_yesterday, 8 * 3600, 60);
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    w->SynchTimeLog(0);
    EXPECT_EQ(ChkOf(1), 1);
    EXPECT_EQ(RowOf(w, 0).chk, Sent);
    // An accepted entry shows status string 290, a grey name cell, and a save button and comment
    // box that stay disabled when the row is selected.
    EXPECT_EQ(Status(), GetLangString(290, false));
    EXPECT_EQ(w->lstLog->CellBackColorAt(0, ColName), 0xE0E0E0);
    w->lstLog->SetRow(0);
    w->lstLog_Click();
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->txtComments->isEnabled());
}

TEST_F(DailyUploadTest, EachReplyClassGivesItsSendState)
{
    const QString good = QStringLiteral("s3cret+%E9");
    struct Case {
        const char *name;
        QStringList options;
        QString user, pass;
        double project;
        int chk;
    } cases[] = {
        {"wrong password", {}, QStringLiteral("maria"), QStringLiteral("wrong"), 1, Resend},
        {"unknown user", {}, QStringLiteral("nobody"), good, 1, Resend},
        {"locked account", {}, QStringLiteral("locked"), QStringLiteral("x"), 1, Resend},
        {"unknown project", {}, QStringLiteral("maria"), good, 9, Rejected},
        {"404 page", {QStringLiteral("--error-page"), QStringLiteral("404")}, QStringLiteral("maria"), good, 1, Resend},
        {"500 page", {QStringLiteral("--error-page"), QStringLiteral("500")}, QStringLiteral("maria"), good, 1, Resend},
        {"servlet 500", {QStringLiteral("--error-page"), QStringLiteral("servlet-500")}, QStringLiteral("maria"), good, 1, Resend},
        {"guest network page with 200", {QStringLiteral("--error-page"), QStringLiteral("portal")}, QStringLiteral("maria"), good, 1, Resend},
        {"an error in small letters", {QStringLiteral("--reply"), QStringLiteral("<error> <code>7</code></error>"), QStringLiteral("--only"), QStringLiteral("addTime")}, QStringLiteral("maria"), good, 1, Rejected},
        {"an error without a code", {QStringLiteral("--reply"), QStringLiteral("<ERROR><DESC>x</DESC></ERROR>"), QStringLiteral("--only"), QStringLiteral("addTime")}, QStringLiteral("maria"), good, 1, Resend},
        {"time-out", {QStringLiteral("--delay-ms"), QStringLiteral("4000"), QStringLiteral("--only"), QStringLiteral("addTime")}, QStringLiteral("maria"), good, 1, Resend},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServiceProcess svc;
        Start(svc, c.options);
        // The service is restarted for each case, and the table and task 10 are rebuilt. Project 9
        // is not in the account data, so that case is rejected.
        DB->Execute(QStringLiteral("DELETE FROM tblDaily"));
        DB->Execute(QStringLiteral("DELETE FROM tblProjTasks WHERE cTaskID = 10"));
        DB->Execute(QStringLiteral("INSERT INTO tblProjTasks VALUES (10, ?, 'Design', ?, 0, -1)"), dao::dbFailOnError,
                    {CurrentUserID, c.project});
        Entry(1, m_yesterday, 8 * 3600, 60);
        // Credentials are put in already encoded. The good password is the encoded form seen in
        // Creds.
        ServerLoggedIn = false;
        UserNameURL = c.user;
        PasswordURL = c.pass;
        // Only the time-out case lowers TimeOut to 1; every other case keeps 15.
        TimeOut = QLatin1String(c.name) == QLatin1String("time-out") ? 1 : 15;
        // The window is closed and reopened so it loads the entry seeded for this case.
        frmDaily::Unload();
        frmDaily *w = Open();
        ShowDay(w, m_yesterday);
        w->SynchTimeLog(0);
        EXPECT_EQ(ChkOf(1), c.chk);
        EXPECT_EQ(RowOf(w, 0).chk, c.chk);
        // Every failure class shows status string 291, and the service records no accepted entry.
        EXPECT_EQ(Status(), GetLangString(291, false));
        EXPECT_TRUE(svc.received().isEmpty());
    }
}

TEST_F(DailyUploadTest, NoServiceMeansResend)
{
    QTcpServer s;
    // Port 0 lets the system pick a free port. Closing the server right away leaves an endpoint
    // where nothing listens.
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QStringLiteral("https://127.0.0.1:%1").arg(port).toLocal8Bit());
    // The entry starts as rejected (3), so the test shows that a failed connection changes it to
    // resend (2).
    Entry(1, m_yesterday, 8 * 3600, 60, QString(), 3);
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    w->SynchTimeLog(0);
    EXPECT_EQ(ChkOf(1), Resend);
    EXPECT_EQ(RowOf(w, 0).chk, Resend);
}

TEST_F(DailyUploadTest, UnfinishedLaterAndUnsavedEntriesAreNotSent)
{
    ServiceProcess svc;
    Start(svc);
    const int32_t tomorrow = DateToLong(QDate::currentDate().addDays(1));
    Entry(1, tomorrow, 0, 60);
    Entry(2, m_yesterday, 8 * 3600, 60);
    frmDaily *w = Open();
    ShowDay(w, tomorrow);
    w->SynchTimeLog(0);
    // Tomorrow's entry is refused with string 256. The edited but unsaved entry of yesterday is
    // refused with 1031.
    EXPECT_EQ(Status(), GetLangString(256, false));
    ShowDay(w, m_yesterday);
    Edit(w, 0, QStringLiteral("08:00"), QStringLiteral("08:30"), QString());
    w->SynchTimeLog(0);
    EXPECT_EQ(Status(), GetLangString(1031, false));
    // No request at all reaches the service, not even a sign-in, and both stored states stay at 0.
    EXPECT_TRUE(svc.requests().isEmpty());
    EXPECT_EQ(ChkOf(1), 0);
    EXPECT_EQ(ChkOf(2), 0);
}

TEST_F(DailyUploadTest, ASaveSendsTheEntryWhenOnlineAndNotAfterAFailedWrite)
{
    ServiceProcess svc;
    Start(svc);
    // Being online and having AutoSynch set together make a successful save send the entry.
    testenv::PutEnv("TARV_ONLINE", "1");
    AutoSynch = 1;
    Entry(1, m_yesterday, 8 * 3600, 60);
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    Edit(w, 0, QStringLiteral("08:00"), QStringLiteral("08:30"), QStringLiteral("now"));
    w->btnSave_Click();
    EXPECT_EQ(ChkOf(1), Sent);
    EXPECT_EQ(RowOf(w, 0).chk, Sent);
    ASSERT_EQ(Posts(svc).size(), 1);
    // The post carries the edited times, 08:00 to 08:30, not the seeded ones, so the save is
    // stored before it is sent.
    EXPECT_TRUE(Posts(svc)[0].startsWith(QStringLiteral("action=addTime&cmt=now&prj=1&task=10&tc=100&start=") + QString::number(m_yesterday)
                                       + QStringLiteral("0800&end=") + QString::number(m_yesterday) + QStringLiteral("0830")));

    // The trigger makes every insert into tblDaily fail. A new row's save then shows one message
    // box and sends nothing.
    DB->Execute(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON tblDaily BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    frametest::BoxWatcher boxes;
    w->btnAdd_Click();
    w->txtStart->setText(QStringLiteral("09:00"));
    w->txtEnd->setText(QStringLiteral("09:30"));
    w->MyTree_NodeClick(Category(w, QStringLiteral("100")));
    w->btnSave_Click();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Posts(svc).size(), 1) << "nothing is sent after a failed write";
    testenv::PutEnv("TARV_ONLINE", "0");
}

// The day's send through the Synch menu: the saved entries not yet accepted go out in grid
// order (not sent, to resend, rejected); an accepted entry, a free-time row, an entry with
// unsaved edits and one that has not ended yet stay, and the edited one is told.
TEST_F(DailyUploadTest, TheDaySendTakesSavedFinishedEntriesNotYetAccepted)
{
    if (AtTheEdgeOfTheDay())
        GTEST_SKIP() << "the day's first and last minutes are needed as finished and unfinished";
    ServiceProcess svc;
    Start(svc);
    // Entries 1–5 start at minutes 0–4 of today and each lasts 60 s. Entry 6 runs from 23:58 to
    // 23:59, after now.
    Entry(1, m_today, 60 * 0, 60, QString(), Sent);
    Entry(2, m_today, 60 * 1, 60, QString(), NotSent);
    Entry(3, m_today, 60 * 2, 60, QString(), Resend);
    Entry(4, m_today, 60 * 3, 60, QString(), Rejected);
    Entry(5, m_today, 60 * 4, 60, QString(), NotSent);          // edited below, not saved
    Entry(6, m_today, 23 * 3600 + 58 * 60, 60, QString(), NotSent);   // ends after now
    frmDaily *w = Open();
    // The free-time view adds free rows between the entries. These rows have no task, and the send
    // must pass over them.
    w->mnuLogs_FreeBusy->trigger();
    ASSERT_GT(w->lstLog->Rows(), 6) << "free rows between the entries";
    for (int r = 0; r < w->lstLog->Rows(); ++r)
        if (RowOf(w, r).id == 5.0) {
            w->lstLog->SetRow(r);
            w->lstLog_Click();
            w->txtComments->setPlainText(QStringLiteral("not saved"));
        }
    IsConnected = true;
    ASSERT_NO_FATAL_FAILURE(SendTheDay(w));

    const QStringList posts = Posts(svc);
    ASSERT_EQ(posts.size(), 3);
    const QString day = QString::number(m_today);
    // Exactly entries 2, 3 and 4 go out, in that order, with starts 0001, 0002 and 0003. The
    // accepted entry at 0000 is left out.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(posts[i].contains(QStringLiteral("&start=%1%2&").arg(day, QStringLiteral("000%1").arg(i + 1))))
            << posts[i].toStdString();
    EXPECT_EQ(ChkOf(1), Sent);
    EXPECT_EQ(ChkOf(2), Sent);
    EXPECT_EQ(ChkOf(3), Sent);
    // Entry 4 was stored as rejected and becomes accepted once sent again.
    EXPECT_EQ(ChkOf(4), Sent);
    EXPECT_EQ(ChkOf(5), NotSent);
    EXPECT_EQ(ChkOf(6), NotSent);
    // The whole day is told: what went, and each kind of entry left out.
    EXPECT_EQ(Status(), GetLangString(1987, true) + QStringLiteral(" 3. ") + GetLangString(1989, true)
                            + QStringLiteral(" 1. ") + GetLangString(1991, true) + QStringLiteral(" 1"));
    EXPECT_EQ(CommentOf(5), QStringLiteral("<none>")) << "nothing was saved on the way";
    EXPECT_TRUE(w->isEnabled());
    // After the send the window is usable again, and no request is left marked busy.
    EXPECT_FALSE(RequestGuard::Busy());
}

// After the day's send the status line tells the whole day, whatever the last row's outcome:
// how many entries went, how many of them the service did not accept, and each kind of entry
// left out with its number; a day with nothing to send says so.
TEST_F(DailyUploadTest, TheDaySendTellsWhatWentAndWhatWasLeftOut)
{
    if (AtTheEdgeOfTheDay())
        GTEST_SKIP() << "the day's first and last minutes are needed as finished and unfinished";
    ServiceProcess svc;
    Start(svc);
    IsConnected = true;
    enum Kind { Plain, Refused, Edited, Unended };
    struct Row {
        int chk;
        Kind kind;
    };
    const QString sent = GetLangString(1987, true);
    const struct {
        const char *what;
        // Rows are seeded in order with ids i + 1. Each starts at minute i, unless it is Unended,
        // which starts at 23:58.
        std::vector<Row> rows;
        int posts;
        QString status;
    } cases[] = {
        {"an accepted entry only", {{Sent, Plain}}, 0, GetLangString(330, true)},
        {"an empty day", {}, 0, GetLangString(330, true)},
        {"only an entry that has not ended", {{NotSent, Unended}}, 0, GetLangString(1989, true) + QStringLiteral(" 1")},
        {"the last one refused", {{NotSent, Plain}, {Resend, Refused}}, 2,
         sent + QStringLiteral(" 2. ") + GetLangString(1988, true) + QStringLiteral(" 1")},
        {"the last one accepted after a refusal", {{Rejected, Refused}, {NotSent, Plain}}, 2,
         sent + QStringLiteral(" 2. ") + GetLangString(1988, true) + QStringLiteral(" 1")},
        {"every kind", {{NotSent, Plain}, {Rejected, Refused}, {Resend, Refused}, {NotSent, Edited}, {Resend, Edited},
                        {NotSent, Unended}, {Sent, Plain}},
         3, sent + QStringLiteral(" 3. ") + GetLangString(1988, true) + QStringLiteral(" 2. ") + GetLangString(1989, true)
                + QStringLiteral(" 1. ") + GetLangString(1991, true) + QStringLiteral(" 2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DB->Execute(QStringLiteral("DELETE FROM tblDaily"));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const Row &r = c.rows[i];
            // Each Unended row starts at 23:58, so two of them would share that slot. The cases
            // have at most one.
            const double start = r.kind == Unended ? 23 * 3600 + 58 * 60 : 60.0 * double(i);
            Entry(double(i + 1), m_today, start, 60, QString(), r.chk);
            // A category the task does not offer: the service refuses the entry.
            if (r.kind == Refused)
                DB->Execute(QStringLiteral("UPDATE tblDaily SET cCatID = 101 WHERE cID = ?"), dao::dbFailOnError, {double(i + 1)});
        }
        frmDaily *w = Open();
        for (int row = 0; row < w->lstLog->Rows(); ++row) {
            const auto id = RowOf(w, row).id;
            // A grid row's id maps back to its case row at index id - 1. Free rows have no id and
            // are skipped.
            if (id && c.rows[size_t(*id - 1)].kind == Edited) {
                w->lstLog->SetRow(row);
                w->lstLog_Click();
                w->txtComments->setPlainText(QStringLiteral("not saved"));
            }
        }
        // The service keeps running across cases, so posts are counted as the rise from this
        // case's starting total.
        const qsizetype postsBefore = Posts(svc).size();
        ASSERT_NO_FATAL_FAILURE(SendTheDay(w));

        EXPECT_EQ(Posts(svc).size() - postsBefore, c.posts);
        EXPECT_EQ(Status(), c.status);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const Row &r = c.rows[i];
            // A plain row ends up accepted and a refused one rejected. Edited, unended and already
            // accepted rows keep their seeded state.
            const int expected = r.kind == Plain ? Sent : r.kind == Refused ? Rejected : r.chk;
            EXPECT_EQ(ChkOf(double(i + 1)), expected) << i;
        }
        frmDaily::Unload();
    }
    IsConnected = false;
}

// A new row the person gave an activity, a time or a comment has unsaved changes, as the close
// question counts them: the day's send leaves it out and tells it, and neither stores nor sends
// it. A new row nothing was given to holds nothing and is not told.
TEST_F(DailyUploadTest, TheDaySendTellsANewRowGivenSomethingAsUnsaved)
{
    ServiceProcess svc;
    Start(svc);
    IsConnected = true;
    const QString sent = GetLangString(1987, true) + QStringLiteral(" 1");
    const QString unsaved = QStringLiteral(". ") + GetLangString(1991, true) + QStringLiteral(" 1");
    const struct {
        const char *what;
        std::function<void(frmDaily *)> give;
        int changed;
        QString status;
    } cases[] = {
        {"an activity chosen", [this](frmDaily *w) { w->MyTree_NodeClick(Category(w, QStringLiteral("100"))); }, 1,
         sent + unsaved},
        {"an end typed", [](frmDaily *w) { w->txtEnd->setText(QStringLiteral("09:45:00")); }, 1, sent + unsaved},
        {"a comment typed", [](frmDaily *w) { w->txtComments->setPlainText(QStringLiteral("later")); }, 1,
         sent + unsaved},
        {"nothing", {}, 0, sent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DB->Execute(QStringLiteral("DELETE FROM tblDaily"));
        Entry(1, m_yesterday, 8 * 3600, 3600);
        frmDaily *w = Open();
        ShowDay(w, m_yesterday);
        // New: a row after the last entry, open in the editor.
        w->btnAdd_Click();
        ASSERT_EQ(w->lstLog->Rows(), 2);
        ASSERT_EQ(w->OpenRow(), 1);
        if (c.give)
            c.give(w);
        // CheckChanged is the count the close question uses. It is 1 only once something was given
        // to the new row.
        EXPECT_EQ(w->CheckChanged(), c.changed);
        const qsizetype postsBefore = Posts(svc).size();
        ASSERT_NO_FATAL_FAILURE(SendTheDay(w));
        // The saved entry still goes out, one post, whatever was given to the new row.
        EXPECT_EQ(Posts(svc).size() - postsBefore, 1);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tblDaily")), 1) << "the new row is not saved by the send";
        // The new row stays as the person left it.
        ASSERT_EQ(w->lstLog->Rows(), 2);
        // The new row still has no id, and it keeps unsaved edits exactly when something was given
        // to it.
        EXPECT_FALSE(RowOf(w, 1).id.has_value());
        EXPECT_EQ(RowOf(w, 1).HasUnsavedEdits(), c.changed == 1);
        frmDaily::Unload();
    }
    IsConnected = false;
}

// The selected entry through the Synch menu: sent once saved; an accepted one cannot be
// chosen, an edited one is told to be saved first and nothing goes out.
TEST_F(DailyUploadTest, TheItemSendTakesTheSelectedSavedEntry)
{
    ServiceProcess svc;
    Start(svc);
    Entry(1, m_yesterday, 8 * 3600, 60);
    Entry(2, m_yesterday, 9 * 3600, 60);
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    IsConnected = true;
    const auto drop = [&] {
        w->mnuSynch->popup(QPoint(0, 0));
        w->mnuSynch->hide();
    };
    w->lstLog->SetRow(0);
    w->lstLog_Click();
    drop();
    // The item send is enabled for the selected saved entry and marks it accepted. After that, the
    // menu disables it for that row.
    ASSERT_TRUE(w->mnuSynch_Item->isEnabled());
    w->mnuSynch_Item->trigger();
    EXPECT_EQ(ChkOf(1), Sent);
    EXPECT_EQ(Posts(svc).size(), 1);
    drop();
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled()) << "accepted";

    Edit(w, 1, QStringLiteral("09:00"), QStringLiteral("09:30"), QString());
    drop();
    ASSERT_TRUE(w->mnuSynch_Item->isEnabled());
    frametest::BoxWatcher boxes;
    // Row 1 has unsaved edits, so the send shows message 1031 in one box. No post goes out and
    // entry 2 stays not sent.
    w->mnuSynch_Item->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, frametest::BoxText(1031));
    EXPECT_EQ(Posts(svc).size(), 1);
    EXPECT_EQ(ChkOf(2), NotSent);

    // With no connection, both the item send and the day send are disabled.
    IsConnected = false;
    drop();
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
    EXPECT_FALSE(w->mnuSynch_Day->isEnabled());
}

// The selected entry of today that has not ended yet waits: the menu offers it, nothing goes
// out and the status line says why.
TEST_F(DailyUploadTest, TheItemSendLeavesTodaysUnfinishedEntry)
{
    if (QTime::currentTime() > QTime(23, 50))
        GTEST_SKIP() << "the day's last minutes are needed as unfinished";
    ServiceProcess svc;
    Start(svc);
    // Entry 1 runs from 23:58 to 23:59 today, so it has not ended yet when the test runs.
    Entry(1, m_today, 23 * 3600 + 58 * 60, 60);
    frmDaily *w = Open();
    IsConnected = true;
    w->lstLog->SetRow(0);
    w->lstLog_Click();
    w->mnuSynch->popup(QPoint(0, 0));
    w->mnuSynch->hide();
    ASSERT_TRUE(w->mnuSynch_Item->isEnabled());
    // The menu offers the unfinished entry, but the send refuses it with status 256 and leaves its
    // state at 0.
    w->mnuSynch_Item->trigger();
    EXPECT_EQ(Status(), GetLangString(256, false));
    EXPECT_TRUE(Posts(svc).isEmpty());
    EXPECT_EQ(ChkOf(1), NotSent);
    EXPECT_EQ(RowOf(w, 0).chk, NotSent);
}

// While the window's own request is under way, the window takes no command.
TEST_F(DailyUploadTest, WhileAnEntryIsSentTheWindowTakesNoCommand)
{
    ServiceProcess svc;
    Start(svc);
    Entry(1, m_yesterday, 8 * 3600, 60);
    frmDaily *w = Open();
    ShowDay(w, m_yesterday);
    IsConnected = true;
    w->lstLog->SetRow(0);
    w->lstLog_Click();
    ASSERT_TRUE(w->btnDel->isEnabled());
    // Looked at the moment the request begins.
    int checked = 0;
    QObject during;
    // The lambda is tied to a local QObject, so the connection ends when the test returns. Only
    // the change to busy is checked.
    QObject::connect(RequestGuard::Notifier(), &RequestBusy::BusyChanged, &during, [&](bool busy) {
        if (!busy)
            return;
        ++checked;
        EXPECT_FALSE(w->isEnabled());
        EXPECT_FALSE(w->btnDel->isEnabled());
        EXPECT_FALSE(w->mnuLogs_Del->isEnabled());
        EXPECT_FALSE(w->btnDelDate->isEnabled());
    });
    w->mnuSynch_Item->trigger();
    // Busy went on exactly once for the one request. When it ended, the window and its delete-date
    // button were enabled again.
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(ChkOf(1), Sent);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->btnDelDate->isEnabled());
}

} // namespace
