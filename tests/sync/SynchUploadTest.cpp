// The bulk upload of the synchronisation window against the reference service on loopback
// HTTPS: which rows go, the bytes on the wire, the send state of every row after each kind of
// reply, and that nothing is sent twice.
#include "base/RequestGuard.h"
#include "base/ServiceRequests.h"
#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "store/modDBchr.h"
#include "sync/frmSynch.h"
#include "expenses/frmDailyExp.h"
#include "tests/service/ServiceProcess.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SendStates.h"
#include "tests/support/ShownRows.h"
#include "tests/support/BoxWatcher.h"
#include "tests/support/TestEnv.h"
#include "timelog/DailyRules.h"
#include "timelog/frmDaily.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace modMain;
using testsvc::ServiceProcess;

namespace {

// Project 1 takes expenses, its task 10 offers categories 100 and 101, task 11 only 101.
const char Data[] = R"({
  "accounts": [
    { "username": "anna", "password": "pw é", "fullname": "Anna",
      "categories": [ { "id": 100, "name": "Design" }, { "id": 101, "name": "Meetings" }, { "id": 102, "name": "Other" } ],
      "expenseCategories": [ { "id": 7, "name": "Hotel" }, { "id": 8, "name": "Taxi" } ],
      "projects": [
        { "id": 1, "name": "Alpha", "tasks": [
            { "id": 10, "name": "Logo", "categories": [100, 101] },
            { "id": 11, "name": "Print", "categories": [101] } ] } ] }
  ]
})";

constexpr int32_t Day1 = 20070105, Day2 = 20070110, Day3 = 20070112;

class SynchUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TimeOut is a program setting shared across tests, so it is set back to 15 here and again
        // in TearDown; one test lowers it to 1.
        TimeOut = 15;
        // Starting signed out makes the first request of a run a sign-in, which the first test
        // checks by its query action=name.
        ServerLoggedIn = false;
        ASSERT_NO_FATAL_FAILURE(testenv::OpenProgramFolder(m_dir));
        // The password holds a non-ASCII character so the wire check can show how it is encoded.
        SetCredentials(QStringLiteral("anna"), QStringLiteral("pw é"));
        ASSERT_NO_FATAL_FAILURE(testenv::AddCurrentUser());
        // Both tasks belong to project 1, and the bulk upload sends prj=1 taken from here, even
        // though every expense row stores project 99 in its own column.
        for (const auto &t : {std::pair{10, 1}, std::pair{11, 1}})
            DB->Execute(QStringLiteral("INSERT INTO tblProjTasks (cTaskID, cUsrID, cTaskName, cProjID, cChk, cExp) "
                                       "VALUES (?, ?, 't', ?, 0, 0)"),
                        dao::dbFailOnError, {t.first, CurrentUserID, t.second});
    }
    void TearDown() override
    {
        // Every window a test may have opened is unloaded, and only then the database is closed,
        // so no window carries its rows or state into the next test.
        frmSynch::Unload();
        frmDaily::Unload();
        frmMain::Unload();
        testenv::CloseDatabase();
        TimeOut = 15;
        // Cleared so the variable does not reach the next test.
        testenv::UnsetEnv("TARV_CA_FILE");
    }

    static void SetCredentials(const QString &user, const QString &password)
    {
        // The saved credentials are what the upload reads before a run; a test changes them to
        // make the service refuse the account.
        testenv::StoreCredentials(user, password);
    }

    void Start(ServiceProcess &svc, QStringList options = {})
    {
        // Each service gets the account data above in a file of its own; extra options such as a
        // fixed reply, a stall or a delay come before it.
        options << QStringLiteral("--data") << testsvc::WriteDataFile(Data);
        ASSERT_TRUE(svc.start(options)) << svc.output().toStdString();
        // Points the program at this loopback service, so every request of the test goes to the
        // process started here.
        svc.pointProgramHere();
    }

    // A time-log entry; its comment names it so that the service's log tells which it was.
    static void Entry(double id, int32_t day, double start, double sec, double task, double cat, int chk = 0,
                      int started = 0, const QString &comment = QString())
    {
        // start and sec are seconds after midnight and a length in seconds; a nonzero started
        // marks a row of the timers window, which the upload leaves unsent.
        DB->Execute(QStringLiteral("INSERT INTO tblDaily (cID, cUsrID, cName, cStarted, cStarttime, cSec, cDate, "
                                   "cTaskID, cCatID, cChk) VALUES (?, ?, 'x', ?, ?, ?, ?, ?, ?, ?)"),
                    dao::dbFailOnError, {id, CurrentUserID, started, start, sec, double(day), task, cat, chk});
        // Every entry gets a comment row, by default t<id>, so id 3 gives t3; Accepted and Posted
        // tell entries apart by it.
        DB->Execute(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                    dao::dbFailOnError,
                    {id, CurrentUserID, comment.isEmpty() ? QStringLiteral("t%1").arg(id) : comment});
    }
    static void Expense(double id, int32_t day, double cat, const QString &code, int chk = 0, double task = 10,
                        const QString &amount = QStringLiteral("12.50"))
    {
        // The time is fixed at 36000 s, that is 10:00, which goes on the wire as
        // charge=200701051000 for Day1; the amount is stored as text, exactly as given, and an
        // empty code is stored as NULL.
        DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                   "cProjID, cPayee, cCode, cChk) VALUES (?, ?, ?, ?, ?, 36000, ?, 99, 'Inn', ?, ?)"),
                    dao::dbFailOnError,
                    {id, CurrentUserID, cat, amount, double(day), task, code.isEmpty() ? QVariant() : QVariant(code), chk});
        // Expense comments are x<id>, so x2 on the wire is expense 2.
        DB->Execute(QStringLiteral("INSERT INTO tblDailyExpComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                    dao::dbFailOnError, {id, CurrentUserID, QStringLiteral("x%1").arg(id)});
    }

    // Maps each row's cID to its cChk for the current user; the expectations read 0 as unsent, 1
    // as accepted, 2 as to be sent again and 3 as turned down.
    static std::map<int, int> States(const char *table)
    {
        std::map<int, int> out;
        // A snapshot is enough, since the map is read once and no row is changed through it.
        auto rs = DB->OpenRecordset(QStringLiteral("SELECT cID, cChk FROM %1 WHERE cUsrID = ?").arg(QLatin1String(table)),
                                    dao::dbOpenSnapshot, {CurrentUserID});
        for (; !rs->Eof(); rs->MoveNext())
            out[rs->Value(0).toInt()] = rs->Value(1).toInt();
        return out;
    }

    // The comments of what the service accepted, in order ("t3" for time-log entry 3, "x2" for expense 2).
    static QStringList Accepted(const ServiceProcess &svc)
    {
        QStringList out;
        // Each accepted request's parsed cmt parameter, in the order the service accepted them.
        for (const QJsonObject &line : svc.received())
            out << line.value(QStringLiteral("params")).toObject().value(QStringLiteral("cmt")).toString();
        return out;
    }
    // The comments of every upload request that reached the service, in order.
    static QStringList Posted(const ServiceProcess &svc)
    {
        QStringList out;
        // requests() also holds sign-ins and refused rows; only bodies starting with action=add
        // are kept, so the sign-in is left out.
        for (const QJsonObject &line : svc.requests()) {
            const QString body = line.value(QStringLiteral("body")).toString();
            if (!body.startsWith(QStringLiteral("action=add")))
                continue;
            // The comment is the second field of the body, as in
            // action=addTime&cmt=a%26b+c+%C3%A9&prj=1; splitting at a raw '&' cannot cut it,
            // because an '&' inside the comment arrives as %26.
            QString cmt = body.section(u'&', 1, 1).section(u'=', 1);
            // '+' becomes a space before percent-decoding, since form encoding writes spaces as
            // '+' and a real '+' arrives as %2B; decoding first would turn that into a space too.
            cmt.replace(u'+', u' ');
            // Decoding a%26b c %C3%A9 as UTF-8 gives a&b c é.
            out << QString::fromUtf8(QByteArray::fromPercentEncoding(cmt.toLatin1()));
        }
        return out;
    }

    // The log's row of a failed request with its reason: "Request failed:" and the reason on
    // one line.
    static QString Failed(const QString &reason) { return GetLangString(821, true).trimmed() + QStringLiteral(" ") + reason; }

    static QStringList Log()
    {
        QStringList out;
        // The upload window's log grid; the first column of each row holds one line of text.
        forms::FlexGrid *grid = frmSynch::Get()->lstLog;
        for (int r = 0; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, 0);
        return out;
    }

    static void Pick(forms::ComboBox *list, int32_t day)
    {
        // FindComboData gives the index whose item data is the day, or a value below 0 when that
        // day is not listed.
        const int index = FindComboData(day, list);
        ASSERT_GE(index, 0) << day;
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, and activated is what the window handles as a
        // person's choice, so it is emitted here by hand.
        emit list->activated(index);
    }

    QString m_dir;
};

} // namespace

TEST_F(SynchUploadTest, AMixOfStatesOverSeveralDaysOfBothKinds)
{
    const QDateTime now = QDateTime::currentDateTime();
    const int32_t today = DateToLong(now.date());
    const int32_t tomorrow = DateToLong(now.date().addDays(1));
    // Integer division drops the milliseconds, so entry 9 starts on a whole second of now and,
    // lasting an hour, has not ended.
    const double nowSecs = now.time().msecsSinceStartOfDay() / 1000;
    // Day1 holds entries in states 0, 1, 2 and 3: only the accepted one is skipped, and the
    // turned-down one is posted again and turned down again.
    Entry(1, Day1, 9 * 3600, 3600, 10, 100);
    Entry(2, Day1, 11 * 3600, 3600, 10, 100, 1);           // accepted before: not sent
    Entry(3, Day1, 13 * 3600, 3600, 10, 101, 2);           // to resend
    Entry(4, Day1, 15 * 3600, 3600, 11, 100, 3);           // task 11 does not offer 100: code 7
    Entry(5, Day2, 9 * 3600, 3600, 10, 100, 0, 1);         // the timers window's running row
    Entry(6, Day2, 10 * 3600, 3600, 10, 100, 0, 2);        // and a parked one
    Entry(7, Day2, 12 * 3600, 1800, 10, 100);
    Entry(8, tomorrow, 9 * 3600, 60, 10, 100);             // a later day
    Entry(9, today, nowSecs, 3600, 10, 100);               // still under way
    // Starting at 23:45 (85500 s) and lasting 1800 s, it ends at 87300 s, which the wire writes as
    // 2415 on the same date; the comment holds '&', spaces and a non-ASCII letter to test the
    // encoding.
    Entry(10, Day3, 23 * 3600 + 45 * 60, 1800, 10, 100, 0, 0, QStringLiteral("a&b c é"));
    Expense(1, Day1, 7, QStringLiteral("R-1"));
    Expense(2, Day1, 8, QString());                         // no code
    Expense(3, Day2, 9, QStringLiteral("R-3"));            // unknown expense category: code 10
    Expense(4, Day2, 7, QStringLiteral("R-4"), 1);         // accepted before

    ServiceProcess svc;
    Start(svc);
    frmSynch *w = frmSynch::Get();
    w->show();
    // The click runs the whole upload before it returns, so the states and the service's log can
    // be read right after it.
    w->btnConnect[1]->click();

    const std::map<int, int> daily = States("tblDaily");
    // Rows in state 0 (1, 7, 10) and in state 2 (3) become 1, entry 4 stays 3, and the timers
    // rows, tomorrow's entry and today's running one stay 0.
    EXPECT_EQ(daily, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 3}, {5, 0}, {6, 0}, {7, 1}, {8, 0}, {9, 0}, {10, 1}}));
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 3}, {4, 1}}));
    // Time logs come first, then expenses, each kind in day order.
    EXPECT_EQ(Accepted(svc), (QStringList{"t1", "t3", "t7", "a&b c é", "x1", "x2"}));
    // Posted also has t4 and x3, which reached the service and were turned down with codes 7 and
    // 10; x4 was accepted earlier and is not posted.
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "t3", "t4", "t7", "a&b c é", "x1", "x2", "x3"}));

    // The bytes of two rows as the service received them.
    const QList<QJsonObject> received = svc.received();
    // Six accepted rows: four time logs, then two expenses, so index 3 is entry 10 and index 5 is
    // expense 2.
    ASSERT_EQ(received.size(), 6);
    // The comment goes as UTF-8 (é as %C3%A9), while the password goes as pw+%E9; the time stamp
    // at the end varies, so only the start of the body is matched.
    const QString time = received[3].value(QStringLiteral("raw")).toString();
    EXPECT_TRUE(time.startsWith(QStringLiteral("action=addTime&cmt=a%26b+c+%C3%A9&prj=1&task=10&tc=100&start=200701122345"
                                               "&end=200701122415&username=anna&password=pw+%E9&tstmp=")))
        << time.toStdString();
    // An expense without a code sends code= with nothing after it, and the amount goes as stored,
    // 12.50.
    const QString exp = received[5].value(QStringLiteral("raw")).toString();
    EXPECT_TRUE(exp.startsWith(QStringLiteral("action=addExpense&cmt=x2&prj=1&task=10&ec=8&amount=12.50"
                                              "&charge=200701051000&payee=Inn&code=&username=anna")))
        << exp.toStdString();
    // The first POST of the run came after a sign-in.
    ASSERT_FALSE(svc.requests().isEmpty());
    // The first request of all has a query starting with action=name, the sign-in expected because
    // SetUp starts signed out.
    EXPECT_TRUE(svc.requests().first().value(QStringLiteral("query")).toString().startsWith(QStringLiteral("action=name")));

    // Every expected line is built from language strings, so the checks hold in whatever language
    // the program runs.
    const QStringList log = Log();
    EXPECT_TRUE(log.first().startsWith(GetLangString(834)));
    EXPECT_TRUE(log.contains(GetLangString(835) + QStringLiteral(" ")));
    EXPECT_TRUE(log.contains(GetLangString(836)));
    EXPECT_TRUE(log.contains(GetLangString(840) + QStringLiteral(" 3 ") + GetLangString(841) + QStringLiteral(" 5")))
        << log.join(u'/').toStdString();
    EXPECT_TRUE(log.contains(GetLangString(843) + QStringLiteral(" 3 ") + GetLangString(844)));
    // One failure line for each refusal code: 7 for entry 4 and 10 for expense 3.
    EXPECT_TRUE(log.contains(Failed(modHttp::GetErrMsg(7))));
    EXPECT_TRUE(log.contains(Failed(modHttp::GetErrMsg(10))));
    // After the run the status label shows string 928 again.
    EXPECT_EQ(w->lblStatus->Caption(), GetLangString(928));

    // A second run offers only what was not accepted: the refused rows, never an accepted one.
    w->btnConnect[1]->click();
    // No new acceptance: accepted rows are not offered again, and the turned-down ones are turned
    // down again.
    EXPECT_EQ(Accepted(svc).size(), 6);
    // mid(8) skips the eight posts of the first run, which leaves only the rows in state 3.
    EXPECT_EQ(Posted(svc).mid(8), (QStringList{"t4", "x3"}));
}

TEST_F(SynchUploadTest, TheChosenDaysAreSentAndTold)
{
    Entry(1, Day1, 9 * 3600, 3600, 10, 100);
    Entry(2, Day2, 9 * 3600, 3600, 10, 100);
    Entry(3, Day3, 9 * 3600, 3600, 10, 100);
    Expense(1, Day1, 7, QString());
    Expense(2, Day2, 7, QString());
    Expense(3, Day3, 7, QString());
    ServiceProcess svc;
    Start(svc);
    frmSynch *w = frmSynch::Get();
    w->show();

    // One day of time logs, a range of expenses.
    Pick(w->cmbTimeFrom, Day2);
    Pick(w->cmbExpFrom, Day2);
    Pick(w->cmbExpTo, Day3);
    w->btnConnect[1]->click();
    EXPECT_EQ(Accepted(svc), (QStringList{"t2", "x2", "x3"}));
    QStringList log = Log();
    // The log names the chosen day for time logs and the range for expenses, both with short
    // dates.
    EXPECT_TRUE(log.contains(GetLangString(837) + QStringLiteral(" ") + ShortDateText(QDate(2007, 1, 10))));
    EXPECT_TRUE(log.contains(GetLangString(857) + QStringLiteral(" ") + ShortDateText(QDate(2007, 1, 10)) + u' '
                             + GetLangString(805) + u' ' + ShortDateText(QDate(2007, 1, 12))))
        << log.join(u'/').toStdString();

    // The same day again: nothing left there.
    w->chk[1]->click();
    w->btnConnect[1]->click();
    log = Log();
    EXPECT_TRUE(log.contains(GetLangString(839)));
    EXPECT_FALSE(log.contains(GetLangString(855) + QStringLiteral(" "))) << "the expenses are skipped";

    // With both kinds skipped the menu still starts and clears the log, and sends nothing.
    w->chk[0]->click();
    // A log of one line shows the menu cleared the log and wrote only its opening line.
    w->mnuSynch_User->trigger();
    EXPECT_EQ(Log().size(), 1);
    // Still the three rows of the first run.
    EXPECT_EQ(Accepted(svc).size(), 3);

    // "<ALL>": every day, whatever To shows.
    w->chk[0]->click();
    w->chk[1]->click();
    for (forms::ComboBox *from : {w->cmbTimeFrom, w->cmbExpFrom}) {
        // Index 0 is the <ALL> item; activated is emitted for the same reason as in Pick.
        from->setCurrentIndex(0);
        emit from->activated(0);
    }
    w->btnConnect[1]->click();
    // Only the three rows not accepted yet are added, after the first run's three.
    EXPECT_EQ(Accepted(svc), (QStringList{"t2", "x2", "x3", "t1", "t3", "x1"}));
}

TEST_F(SynchUploadTest, ARefusalOfTheAccountStopsEachKindAfterOneRowAndChangesNothing)
{
    Entry(1, Day1, 9 * 3600, 3600, 10, 100);
    Entry(2, Day1, 11 * 3600, 3600, 10, 100, 2);
    Expense(1, Day1, 7, QString());
    // Every add request carries user name and password, so with this password the service refuses
    // the account.
    SetCredentials(QStringLiteral("anna"), QStringLiteral("wrong"));
    ServiceProcess svc;
    Start(svc);
    frmSynch *w = frmSynch::Get();
    // Called directly instead of through the button; the window need not be shown for this.
    w->btnConnect_Click(1);
    // Nothing changes: 0 stays 0 and 2 stays 2, so a refusal of the account does not count as a
    // refusal of the row.
    EXPECT_EQ(States("tblDaily"), (std::map<int, int>{{1, 0}, {2, 2}}));
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 0}}));
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "x1"})) << "one attempt per kind";
    const QStringList log = Log();
    // One failure line with message 2, and one line of string 842, for each kind.
    EXPECT_EQ(log.count(Failed(modHttp::GetErrMsg(2))), 2);
    EXPECT_EQ(log.count(GetLangString(842)), 2);
}

// An error of the service written otherwise than the usual form is no acceptance in the bulk
// upload either: its code rejects every row and the upload goes on; without a code each kind
// stops at its first row, which is to be sent again.
TEST_F(SynchUploadTest, AnErrorInAnotherFormIsNoAcceptance)
{
    // Each case holds the reply the service gives to add requests, and the states and posts
    // expected after it.
    const struct {
        const char *reply;
        std::map<int, int> daily, expenses;
        QStringList posted;
    } cases[] = {
        {"<?xml version=\"1.0\" ?>\n<Error>\n  <Code>7</Code>\n</Error>", {{1, 3}, {2, 3}}, {{1, 3}, {2, 3}},
         {"t1", "t2", "x1", "x2"}},
        {"<ERROR><DESC>x</DESC></ERROR>", {{1, 2}, {2, 0}}, {{1, 2}, {2, 0}}, {"t1", "x1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        // Each case adds the same ids again, so all four tables are emptied first, comment tables
        // included, since every row has one.
        DB->Execute(QStringLiteral("DELETE FROM tblDaily"));
        DB->Execute(QStringLiteral("DELETE FROM tblDailyComments"));
        DB->Execute(QStringLiteral("DELETE FROM tblDailyExp"));
        DB->Execute(QStringLiteral("DELETE FROM tblDailyExpComments"));
        Entry(1, Day1, 9 * 3600, 3600, 10, 100);
        Entry(2, Day1, 11 * 3600, 3600, 10, 100);
        Expense(1, Day1, 7, QString());
        Expense(2, Day1, 8, QString());
        ServiceProcess svc;
        // --only names the actions the fixed reply is for.
        Start(svc, {QStringLiteral("--reply"), QString::fromUtf8(c.reply), QStringLiteral("--only"),
                    QStringLiteral("addTime,addExpense")});
        frmSynch::Get()->btnConnect_Click(1);
        // With code 7, every row becomes 3 and all four rows are posted; without a code, each
        // kind's first row becomes 2 and its second stays 0 and is not posted.
        EXPECT_EQ(States("tblDaily"), c.daily);
        EXPECT_EQ(States("tblDailyExp"), c.expenses);
        EXPECT_EQ(Posted(svc), c.posted);
        // Neither reply counts as an acceptance.
        EXPECT_TRUE(Accepted(svc).isEmpty());
    }
}

TEST_F(SynchUploadTest, AServiceThatStopsAnsweringMidwayLeavesTheRestUnsent)
{
    for (int i = 1; i <= 4; ++i)
        Entry(i, Day1, i * 3600, 600, 10, 100);
    Expense(1, Day1, 7, QString());
    Expense(2, Day1, 7, QString());
    ServiceProcess svc;
    // The service answers two requests and leaves the later ones unanswered.
    Start(svc, {QStringLiteral("--stall-after"), QStringLiteral("2")});
    frmSynch *w = frmSynch::Get();
    w->btnConnect_Click(1);
    EXPECT_EQ(Accepted(svc), (QStringList{"t1", "t2"}));
    EXPECT_EQ(States("tblDaily"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 2}, {4, 0}}))
        << "the unanswered row is to be sent again, the untried one stays unsent";
    // The first expense gets no answer either and becomes 2; the second is not tried.
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 2}, {2, 0}}));
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "t2", "t3", "x1"}));
    const QStringList log = Log();
    // One line of string 817 and one failure line with message 100 for each kind.
    EXPECT_EQ(log.count(GetLangString(817)), 2);
    EXPECT_EQ(log.count(Failed(modHttp::GetErrMsg(100))), 2);
    EXPECT_EQ(w->lblStatus->Caption(), GetLangString(928)) << "the label does not go on showing a connection";
    // After the run ends on failures, the window is no longer flagged as receiving projects.
    EXPECT_FALSE(w->ReceivingProjects);
}

TEST_F(SynchUploadTest, ATimeOutCostsOneWaitPerKind)
{
    for (int i = 1; i <= 3; ++i)
        Entry(i, Day1, i * 3600, 600, 10, 100);
    Expense(1, Day1, 7, QString());
    ServiceProcess svc;
    // After its first answer, the service holds each reply for 6000 ms, far longer than the
    // TimeOut of 1 set below.
    Start(svc, {QStringLiteral("--stall-after"), QStringLiteral("1"), QStringLiteral("--delay-ms"), QStringLiteral("6000")});
    TimeOut = 1;
    frmSynch *w = frmSynch::Get();
    w->chk[1]->click();
    QElapsedTimer clock;
    clock.start();
    w->btnConnect_Click(1);
    // Under 4500 ms: the run gave up on t2 after one wait, did not wait again for t3, and did not
    // wait for the 6000 ms reply.
    EXPECT_LT(clock.elapsed(), 4500);
    EXPECT_EQ(Accepted(svc), QStringList{"t1"});
    // t2 timed out and becomes 2; t3 is not tried after the time-out and stays 0.
    EXPECT_EQ(States("tblDaily"), (std::map<int, int>{{1, 1}, {2, 2}, {3, 0}}));
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "t2"}));
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 0}})) << "skipped";
}

TEST_F(SynchUploadTest, CredentialsThatCannotBeReadEndTheCommandWithALogLine)
{
    Entry(1, Day1, 9 * 3600, 3600, 10, 100);
    // A stored password that cannot be decrypted; the command must end before any request.
    StoredPassword = QStringLiteral("not encrypted text");
    ServiceProcess svc;
    Start(svc);
    frmSynch *w = frmSynch::Get();
    w->btnConnect_Click(1);
    EXPECT_TRUE(Log().contains(Failed(GetLangString(862)))) << Log().join(u'/').toStdString();
    EXPECT_TRUE(svc.requests().isEmpty());
    EXPECT_EQ(States("tblDaily"), (std::map<int, int>{{1, 0}}));
    // With no stored password, the receive command (index 0) also ends with the same failure line
    // and sends no request.
    StoredPassword.clear();
    w->btnConnect_Click(0);
    EXPECT_TRUE(Log().contains(Failed(GetLangString(862))));
    EXPECT_TRUE(svc.requests().isEmpty());
}

TEST_F(SynchUploadTest, TheWindowAndTheDailyLogPutTheSameBytesOnTheWire)
{
    // Starting 40 seconds past the hour, so both senders must treat the seconds alike; the comment
    // holds an apostrophe and ü.
    Entry(1, Day1, 9 * 3600 + 40, 3600, 10, 100, 0, 0, QStringLiteral("O'Neill ü"));
    ServiceProcess svc;
    Start(svc);
    modDBchr::DailyEntry e;
    // GetDailyEntry returns 0 when it has filled e with the entry.
    ASSERT_EQ(modDBchr::GetDailyEntry(1, e), 0);
    const modHttp::AddTimeValues v = modDBchr::UploadValuesOf(e);
    // SendRequest is called without the program's sign-in step, so the encoded user name and
    // password are set here by hand.
    UserNameURL = modHttp::URLEncode(QStringLiteral("anna"));
    PasswordURL = modHttp::URLEncode(QStringLiteral("pw é"));
    ASSERT_FALSE(modHttp::SendRequest(modHttp::AddTimeRequest(v), 4).isEmpty());
    frmSynch::Get()->btnConnect_Click(1);
    const QList<QJsonObject> received = svc.received();
    ASSERT_EQ(received.size(), 2);
    // The time stamp differs between the two sends, so only what comes before &tstmp= is compared.
    auto withoutStamp = [](const QJsonObject &o) { return o.value(QStringLiteral("raw")).toString().section(QStringLiteral("&tstmp="), 0, 0); };
    EXPECT_EQ(withoutStamp(received[0]), withoutStamp(received[1]));
    QList<QJsonObject> posts;
    // Only the POSTs are kept, the one from each sender.
    for (const QJsonObject &r : svc.requests())
        if (r.value(QStringLiteral("method")).toString() == u"POST")
            posts << r;
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].value(QStringLiteral("contentType")), posts[1].value(QStringLiteral("contentType")));
    EXPECT_EQ(posts[0].value(QStringLiteral("contentType")).toString(),
              QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    // One connection for every request of the run.
    EXPECT_EQ(svc.requests().first().value(QStringLiteral("remotePort")), svc.requests().last().value(QStringLiteral("remotePort")));
}

namespace {

// The add-expense requests the service saw from the index first on, without their time stamp.
QStringList ExpenseBodies(const ServiceProcess &svc, qsizetype first = 0)
{
    QStringList out;
    const QList<QJsonObject> all = svc.requests();
    // Starting at first lets each round see only the requests made after it began.
    for (qsizetype i = first; i < all.size(); ++i) {
        const QString body = all[i].value(QStringLiteral("body")).toString();
        if (body.startsWith(QStringLiteral("action=addExpense")))
            out << body.section(QStringLiteral("&tstmp="), 0, 0);
    }
    return out;
}

} // namespace

// The two senders of an expense, the expenses window's and the bulk upload, put the same bytes
// on the wire for the same rows in every locale, and the amount goes as it is stored: a
// comma-decimal run once sent 1234.50 as 123450, and the two differed on texts such as ".50".
TEST_F(SynchUploadTest, BothSendersPutTheSameExpenseBytesOnTheWireInEveryLocale)
{
    // Amounts with a decimal point: a leading 0, whole cents, thousands and a 0 right after the
    // point.
    const char *stored[] = {"1234.50", "0.50", "12.00", "1234567.89", "7.05"};
    for (int i = 0; i < 5; ++i)
        Expense(i + 1, Day1, 7, QStringLiteral("R-%1").arg(i + 1), 0, 10, QString::fromLatin1(stored[i]));
    ServiceProcess svc;
    Start(svc);
    UserNameURL = modHttp::URLEncode(QStringLiteral("anna"));
    PasswordURL = modHttp::URLEncode(QStringLiteral("pw é"));
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Greek, QLocale::Greece), QLocale(QLocale::French, QLocale::France),
                               QLocale(QLocale::German, QLocale::Switzerland)};
    for (const QLocale &locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        // InitSeparators switches the program's number separators to those of the locale.
        InitSeparators(locale);
        // Each sender starts from unsent rows; otherwise every row already accepted would be
        // skipped.
        DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = 0"));
        // One by one from the expenses window.
        qsizetype first = svc.requests().size();
        frmDailyExp *exp = frmDailyExp::Get();
        exp->show();
        exp->cmbDays->SetListIndex(FindComboData(Day1, exp->cmbDays));
        ASSERT_EQ(exp->lstLog->Rows(), 5);
        // SynchExpLog sends one row of the window's grid.
        for (int r = 0; r < 5; ++r)
            exp->SynchExpLog(r);
        const QStringList single = ExpenseBodies(svc, first);
        frmDailyExp::Unload();
        EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
        // All at once from the synchronisation window.
        DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = 0"));
        first = svc.requests().size();
        frmSynch::Get()->btnConnect_Click(1);
        const QStringList bulk = ExpenseBodies(svc, first);
        EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
        ASSERT_EQ(single.size(), 5);
        EXPECT_EQ(single, bulk);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(single[i].contains(QStringLiteral("&amount=") + QLatin1String(stored[i]) + QStringLiteral("&charge=")))
                << single[i].toStdString();
        frmSynch::Unload();
    }
    // The separators are process-wide, so the US ones are put back for the tests that follow.
    InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
}

// An earlier build's amount that the opening could not read with certainty is never sent by
// either sender: its state stays, the person is told which expense, and the others go.
TEST_F(SynchUploadTest, AnAmountThatCouldNotBeReadIsNeverSent)
{
    // With German separators, 1.234 has two readings and abc is no number; both are held back,
    // while 9.95 goes.
    Expense(1, Day1, 7, QStringLiteral("R-1"), 0, 10, QStringLiteral("1.234"));
    Expense(2, Day1, 7, QStringLiteral("R-2"), 2, 10, QStringLiteral("abc"));
    Expense(3, Day1, 7, QStringLiteral("R-3"), 0, 10, QStringLiteral("9.95"));
    ServiceProcess svc;
    Start(svc);
    // Set before the window opens, so the stored amounts are read with German separators.
    InitSeparators(QLocale(QLocale::German, QLocale::Germany));
    frmSynch *w = frmSynch::Get();
    w->btnConnect_Click(1);
    // The two rows held back keep their states, 0 and 2; only expense 3 becomes 1.
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 0}, {2, 2}, {3, 1}}));
    EXPECT_EQ(Posted(svc), QStringList{"x3"});
    const QStringList log = Log();
    // String 345 appears once for each expense held back.
    EXPECT_EQ(log.count(GetLangString(345, true)), 2) << log.join(u'/').toStdString();
    // Each line names the expense by short date, payee and stored amount text, separated by two
    // spaces.
    EXPECT_TRUE(log.contains(ShortDateText(LongToDate(Day1).value()) + QStringLiteral("  Inn  1.234"))) << log.join(u'/').toStdString();
    EXPECT_TRUE(log.contains(ShortDateText(LongToDate(Day1).value()) + QStringLiteral("  Inn  abc"))) << log.join(u'/').toStdString();
    frmSynch::Unload();

    // The expenses window does not send it either, and says why.
    UserNameURL = modHttp::URLEncode(QStringLiteral("anna"));
    PasswordURL = modHttp::URLEncode(QStringLiteral("pw é"));
    frmDailyExp *exp = frmDailyExp::Get();
    exp->show();
    exp->cmbDays->SetListIndex(FindComboData(Day1, exp->cmbDays));
    ASSERT_EQ(exp->lstLog->Rows(), 3);
    // The unreadable amount is shown as stored, and the readable one with the German decimal
    // comma.
    EXPECT_EQ(exp->lstLog->TextMatrix(0, frmDailyExp::colAmount), QStringLiteral("1.234"));
    EXPECT_EQ(exp->lstLog->TextMatrix(2, frmDailyExp::colAmount), QStringLiteral("9,95"));
    {
        // Collects the message boxes shown while it is in scope.
        testenv::BoxWatcher boxes;
        exp->SynchExpLog(0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, 48);
        EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("Inn  1.234"))) << boxes.boxes[0].text.toStdString();
    }
    // Still only x3 after the window's attempt.
    EXPECT_EQ(Posted(svc), QStringList{"x3"});
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 0}, {2, 2}, {3, 1}}));
    frmDailyExp::Unload();
    InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(SynchUploadTest, WhileASendRunsNothingElseStartsAndTheOpenDailyLogShowsTheNewStates)
{
    const QDate today = QDate::currentDate();
    // Both entries run from midnight to 00:02; before 00:05 they might not count as ended, so the
    // test is skipped.
    if (QTime::currentTime() < QTime(0, 5))
        GTEST_SKIP() << "needs an entry of today that has ended";
    Entry(1, DateToLong(today), 0, 60, 10, 100);
    Entry(2, DateToLong(today), 60, 60, 10, 100);
    ServiceProcess svc;
    Start(svc);
    frmDaily *daily = frmDaily::Get();
    daily->show();
    ASSERT_EQ(daily->lstLog->Rows(), 2);
    frmSynch *w = frmSynch::Get();
    w->show();

    bool ran = false, dailyEnabled = true, sendEnabled = true, receiveEnabled = true, exitEnabled = true;
    // A zero timer fires only once the event loop runs, which happens while btnConnect_Click waits
    // on the service; from there the lambda reads the windows mid-send and tries every way to
    // start another send or to close the window.
    QTimer::singleShot(0, w, [&] {
        ran = true;
        dailyEnabled = daily->isEnabled();
        sendEnabled = w->btnConnect[1]->isEnabled();
        receiveEnabled = w->btnConnect[0]->isEnabled();
        exitEnabled = w->btnExit->isEnabled();
        // A click on the disabled button, a direct call and the menu must all do nothing.
        w->btnConnect[1]->click();
        w->btnConnect_Click(1);
        w->mnuSynch_All->trigger();
        w->subWindow()->close();
    });
    w->btnConnect_Click(1);
    // If ran were false, the send never waited in an event loop and the checks below would prove
    // nothing.
    ASSERT_TRUE(ran);
    EXPECT_FALSE(dailyEnabled) << "the rows being sent cannot be edited";
    EXPECT_FALSE(sendEnabled);
    EXPECT_FALSE(receiveEnabled);
    EXPECT_FALSE(exitEnabled);
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "t2"})) << "nothing sent twice";
    EXPECT_NE(frmSynch::Peek(), nullptr) << "the window stays while it sends";
    EXPECT_TRUE(daily->isEnabled());
    // The open daily log shows the stored states without being opened again.
    EXPECT_EQ(RowOf(daily, 0).chk, rowtypes::SendState::Accepted);
    EXPECT_EQ(RowOf(daily, 1).chk, rowtypes::SendState::Accepted);
    EXPECT_TRUE(w->btnConnect[1]->isEnabled());
}

// The bulk upload picks its rows when it begins; a row the service accepted after that (sent by
// another window) is read again just before its request and never goes a second time.
TEST_F(SynchUploadTest, ARowAcceptedAfterTheRunBeganIsNotSentAgain)
{
    for (double id : {1, 2, 3})
        Entry(id, Day1, id * 3600, 1800, 10, 100);
    for (double id : {1, 2, 3})
        Expense(id, Day1, 7, QString());
    ServiceProcess svc;
    Start(svc);
    frmSynch *w = frmSynch::Get();
    w->show();
    // One kind at a time: while its first row's request waits, its second row is accepted
    // elsewhere.
    QStringList log;
    // Each pass sends one kind: checking chk[1] skips expenses and checking chk[0] skips time
    // logs.
    for (const char *table : {"tblDaily", "tblDailyExp"}) {
        const bool times = QLatin1String(table) == QLatin1String("tblDaily");
        w->chk[0]->setChecked(!times);
        w->chk[1]->setChecked(times);
        bool ran = false;
        QTimer::singleShot(0, w, [&] {
            ran = true;
            // Runs while the first row's request waits and marks row 2 accepted, as another window
            // would.
            DB->Execute(QStringLiteral("UPDATE %1 SET cChk = 1 WHERE cID = 2").arg(QLatin1String(table)), dao::dbFailOnError);
        });
        w->btnConnect_Click(1);
        ASSERT_TRUE(ran) << table;
        log << Log();
    }
    // Row 2 of each kind is not posted; rows 1 and 3 are.
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "t3", "x1", "x3"}));
    EXPECT_EQ(States("tblDaily"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    // The log of each pass holds the line with 2 and string 1912 once, two in all.
    EXPECT_EQ(log.count(GetLangString(843) + QStringLiteral(" 2 ") + GetLangString(1912)), 2)
        << log.join(u'/').toStdString();
}

// The daily log open on a day whose entries the bulk upload sends, two of them edited and not
// saved: afterwards every row shows its stored send state, the edit of an entry still open to
// edits stays, the edit of an accepted one is dropped and the person is told which, and neither
// Synchronize Item nor Synchronize Day sends anything a second time.
TEST_F(SynchUploadTest, AfterABulkUploadTheOpenDailyLogShowsTheStoredStatesAndSendsNothingTwice)
{
    if (QTime::currentTime() < QTime(0, 5))
        GTEST_SKIP() << "needs entries of today that have ended";
    const int32_t today = DateToLong(QDate::currentDate());
    // Three one-minute entries starting at 00:00, 00:01 and 00:02.
    Entry(1, today, 0, 60, 10, 100);
    Entry(2, today, 60, 60, 10, 100);
    Entry(3, today, 120, 60, 11, 100);   // task 11 does not offer 100: turned down
    ServiceProcess svc;
    Start(svc);
    frmDaily *daily = frmDaily::Get();
    daily->show();
    ASSERT_EQ(daily->lstLog->Rows(), 3);
    // Clicking a row loads it into the edit boxes, so rows 0 and 2 each get an unsaved comment
    // edit.
    for (int row : {0, 2}) {
        daily->lstLog->SetRow(row);
        daily->lstLog_Click();
        daily->txtComments->setPlainText(QStringLiteral("edited %1").arg(row));
    }
    // CheckChanged counts the rows with unsaved edits.
    ASSERT_EQ(daily->CheckChanged(), 2);

    testenv::BoxWatcher boxes;
    frmSynch::Get()->btnConnect_Click(1);
    ASSERT_EQ(Posted(svc), (QStringList{"t1", "t2", "t3"}));
    EXPECT_EQ(RowOf(daily, 0).chk, rowtypes::SendState::Accepted);
    EXPECT_EQ(RowOf(daily, 1).chk, rowtypes::SendState::Accepted);
    EXPECT_EQ(RowOf(daily, 2).chk, rowtypes::SendState::Rejected);
    // The now accepted row drops its edit and shows the stored comment.
    EXPECT_EQ(RowOf(daily, 0).comment, QStringLiteral("t1")) << "the accepted entry as stored";
    EXPECT_EQ(RowOf(daily, 2).comment, QStringLiteral("edited 2")) << "the turned-down entry keeps its edit";
    EXPECT_EQ(daily->CheckChanged(), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const QString told = boxes.boxes[0].text;
    EXPECT_TRUE(told.contains(GetLangString(1910, true))) << told.toStdString();
    // The box names entry 1 by its start, 00:00:00, but not entry 3 at 00:02:00, whose edit stays.
    EXPECT_TRUE(told.contains(QStringLiteral("00:00:00"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("00:02:00"))) << told.toStdString();

    // An accepted entry opens read-only; neither send command sends it again.
    for (int row : {0, 1}) {
        daily->lstLog->SetRow(row);
        daily->lstLog_Click();
        // An accepted row opens with the comment box disabled.
        EXPECT_FALSE(daily->txtComments->isEnabled()) << row;
        daily->mnuSynch_Item_Click();
    }
    // The day command posts nothing either, not even turned-down entry 3, whose state stays 3.
    daily->mnuSynch_Day_Click();
    EXPECT_EQ(Posted(svc), (QStringList{"t1", "t2", "t3"}));
    // Only the first two sends were ever accepted.
    EXPECT_EQ(svc.received().size(), 2);
    EXPECT_EQ(States("tblDaily"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 3}}));
}

// The same for the expenses window.
TEST_F(SynchUploadTest, AfterABulkUploadTheOpenExpensesWindowShowsTheStoredStatesAndSendsNothingTwice)
{
    Expense(1, Day1, 7, QString());
    Expense(2, Day1, 7, QString());
    Expense(3, Day1, 9, QString());   // an expense category the service does not know: turned down
    ServiceProcess svc;
    Start(svc);
    frmDailyExp *exp = frmDailyExp::Get();
    exp->show();
    // Choosing Day1 loads its three expenses into the grid.
    exp->cmbDays->SetListIndex(FindComboData(Day1, exp->cmbDays));
    ASSERT_EQ(exp->lstLog->Rows(), 3);
    for (int row : {0, 2}) {
        exp->lstLog->SetRow(row);
        exp->lstLog_Click();
        exp->txtPayee->setText(QStringLiteral("Edited %1").arg(row));
    }
    ASSERT_EQ(exp->CheckChanged(), 2);

    {
        testenv::BoxWatcher boxes;
        frmSynch::Get()->btnConnect_Click(1);
        ASSERT_EQ(Posted(svc), (QStringList{"x1", "x2", "x3"}));
        // Send states here are plain ints, 1 for accepted and 3 for turned down.
        EXPECT_EQ(RowOf(exp, 0).chk, 1);
        EXPECT_EQ(RowOf(exp, 1).chk, 1);
        EXPECT_EQ(RowOf(exp, 2).chk, 3);
        // Row 0 shows its stored payee Inn again, while row 2 keeps its edit.
        EXPECT_EQ(exp->lstLog->TextMatrix(0, frmDailyExp::colPayee), QStringLiteral("Inn"));
        EXPECT_EQ(exp->lstLog->TextMatrix(2, frmDailyExp::colPayee), QStringLiteral("Edited 2"));
        EXPECT_EQ(exp->CheckChanged(), 1);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const QString told = boxes.boxes[0].text;
        EXPECT_TRUE(told.contains(GetLangString(1911, true))) << told.toStdString();
        // The box names the dropped edit of row 0, not the kept edit of row 2.
        EXPECT_TRUE(told.contains(QStringLiteral("Edited 0"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Edited 2"))) << told.toStdString();
    }

    for (int row : {0, 1}) {
        exp->lstLog->SetRow(row);
        exp->lstLog_Click();
        EXPECT_FALSE(exp->txtPayee->isEnabled()) << row;
        // SynchExpLog on an accepted row sends nothing.
        exp->SynchExpLog(row);
    }
    exp->mnuSynch_Day_Click();
    EXPECT_EQ(Posted(svc), (QStringList{"x1", "x2", "x3"}));
    EXPECT_EQ(svc.received().size(), 2);
    EXPECT_EQ(States("tblDailyExp"), (std::map<int, int>{{1, 1}, {2, 1}, {3, 3}}));
    // Unloaded here, since TearDown does not unload the expenses window.
    frmDailyExp::Unload();
}
