// The main window's daily download against the reference service over HTTPS, into a real
// encrypted database: what it stores and marks, when it sends nothing, what a failed or
// malformed reply leaves behind, and the reminder after more than 7 days.
#include "base/RequestGuard.h"
#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Label.h"
#include "platform/registry/Registry.h"
#include "store/modDBchr.h"
#include "tests/service/ServiceProcess.h"
#include "tests/service/TestCertificates.h"
#include "tests/support/BoxWatcher.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDate>
#include <QTimer>
#include <gtest/gtest.h>

using namespace modMain;
using testsvc::ServiceProcess;

namespace {

// Catalogue served by the test service for the account anna: three task categories, two expense
// categories, and three projects. Project 3 has no tasks, and task 20 relies on its own lack of an
// expenses key. The Greek, accented, apostrophe and ampersand names check that text survives the
// reply and the database. The password's umlauts check how credentials are encoded in the query.
const char TestData[] = R"({
  "version": "1.0.0",
  "accounts": [
    { "username": "anna", "password": "pässwörd", "fullname": "Anna",
      "categories": [ { "id": 100, "name": "Design" }, { "id": 101, "name": "Ανάπτυξη" },
                      { "id": 102, "name": "Rédaction d'audit" } ],
      "expenseCategories": [ { "id": 7, "name": "Hôtel & hébergement" }, { "id": 8, "name": "Taxi" } ],
      "projects": [
        { "id": 1, "name": "Café Lumière – rebranding", "expenses": true, "tasks": [
            { "id": 10, "name": "Logo & identity", "categories": [100, 101] },
            { "id": 11, "name": "Client's workshop", "expenses": false, "categories": [101, 102] } ] },
        { "id": 2, "name": "O'Neill & Söhne", "expenses": false, "tasks": [
            { "id": 20, "name": "Prüfung", "categories": [100] } ] },
        { "id": 3, "name": "Ξενοδοχείο Αιγαίο", "expenses": true } ] }
  ]
})";

// Every message box is answered with OK and its text kept, so that no box can hang a test.
using testenv::BoxWatcher;

// Box texts in the order the watcher recorded them, so a test can count boxes and compare their
// text.
QStringList Texts(const BoxWatcher &watcher)
{
    QStringList out;
    for (const BoxWatcher::Box &b : watcher.boxes)
        out << b.text;
    return out;
}

// Each test gets a fresh program folder, a stored user anna and a loaded main window. TearDown
// unloads the window, closes the database and clears the two environment variables, so nothing
// carries over to the next test.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests that need a slow service to fail lower this to 1 before starting it.
        TimeOut = 15;
        ShowBalloons = 1;
        IsConnected = true;
        // ASSERT_NO_FATAL_FAILURE stops SetUp here if the helper failed, so no test runs without a
        // database.
        ASSERT_NO_FATAL_FAILURE(testenv::OpenProgramFolder(m_dir));
        UserFullName = QStringLiteral("Anna");
        SetCredentials(QStringLiteral("anna"), QStringLiteral("pässwörd"));
        ASSERT_NO_FATAL_FAILURE(testenv::AddCurrentUser());
        // Removing the user's whole settings section means CheckTablesDate starts absent, so
        // Checked() reads "(none)" and the first SynchTables counts as never downloaded.
        registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));
        m_main = frmMain::Get();
    }
    void TearDown() override
    {
        frmMain::Unload();
        testenv::CloseDatabase();
        testenv::UnsetEnv("TARV_SERVICE_ENDPOINT");
        testenv::UnsetEnv("TARV_CA_FILE");
    }

    static void SetCredentials(const QString &user, const QString &password)
    {
        testenv::StoreCredentials(user, password);
    }

    // Options are taken by value, so adding the default catalogue does not change the caller's
    // list. A caller that passes its own --data replaces TestData entirely.
    void Start(ServiceProcess &svc, QStringList options = {})
    {
        if (!options.contains(QStringLiteral("--data")))
            options << QStringLiteral("--data") << testsvc::WriteDataFile(TestData);
        // On a failed start the service's output is printed with the assertion, to show why it did
        // not come up.
        ASSERT_TRUE(svc.start(options)) << svc.output().toStdString();
        svc.pointProgramHere();
    }

    // Rows of a reference table of the current user, one text per row, ordered.
    static QStringList Rows(const QString &select) { return testenv::UserRows(select); }

    static QString Checked()
    {
        // "(none)" stands for a date that was never written. It can never equal Today() or a
        // stored day number, so a missing date fails any comparison against one.
        return registry::GetSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"),
                                    QStringLiteral("(none)"));
    }

    // The date in the same DateToLong form the program stores, written as decimal text, so it
    // compares directly with Checked().
    static QString Today() { return QString::number(DateToLong(QDate::currentDate())); }
    // Every expected status in these tests begins with a single space before the language text.
    QString Status() const { return m_main->lblMsg->Caption(); }

    QString m_dir;
    frmMain *m_main = nullptr;
};

// Each query below is passed to Rows, which limits it to the current user and joins each row's
// columns with "|".
const QString Projects = QStringLiteral("SELECT cProjID, cName, cChk, cExp FROM tblProjects");
const QString Tasks = QStringLiteral("SELECT cTaskID, cProjID, cTaskName, cChk, cExp FROM tblProjTasks");
const QString Categs = QStringLiteral("SELECT cCatID, cName, cChk FROM tblCategs");
const QString Links = QStringLiteral("SELECT cTaskID, cCatID, cChk FROM tblTaskCategs");
const QString ExpCategs = QStringLiteral("SELECT cExpID, cExpName, cChk FROM tblExpCategs");

} // namespace

TEST_F(DownloadTest, AFirstDownloadStoresEveryItemWithItsMarkAndFlag)
{
    ServiceProcess svc;
    Start(svc);
    BoxWatcher boxes;
    m_main->SynchTables();

    // Every mark is back at rest once the download is stored.
    EXPECT_EQ(Rows(Projects), (QStringList{"1|Café Lumière – rebranding|0|0", "2|O'Neill & Söhne|0|-1",
                                           "3|Ξενοδοχείο Αιγαίο|0|0"}));
    // Task 11's explicit "expenses": false gives -1. Task 10 has no key and stays 0 although its
    // project allows expenses. Task 20 also stays 0 although project 2 says false. So a flag comes
    // only from the item's own key.
    EXPECT_EQ(Rows(Tasks), (QStringList{"10|1|Logo & identity|0|0", "11|1|Client's workshop|0|-1", "20|2|Prüfung|0|0"}));
    EXPECT_EQ(Rows(Categs), (QStringList{"100|Design|0", "101|Ανάπτυξη|0", "102|Rédaction d'audit|0"}));
    EXPECT_EQ(Rows(Links), (QStringList{"10|100|0", "10|101|0", "11|101|0", "11|102|0", "20|100|0"}));
    EXPECT_EQ(Rows(ExpCategs), (QStringList{"7|Hôtel & hébergement|0", "8|Taxi|0"}));
    // A complete download writes today's day number, which stops a second download on the same
    // day.
    EXPECT_EQ(Checked(), Today());
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(122, true));
    EXPECT_TRUE(Texts(boxes).isEmpty()) << "tables updated just now are not called old: "
                                       << Texts(boxes).join(u'/').toStdString();

    // The two requests, as GETs with the stored credentials.
    const QList<QJsonObject> log = svc.requests();
    // Exactly two requests: projects first, then expense categories, in that order.
    ASSERT_EQ(log.size(), 2);
    // ä and ö are sent as the single bytes E4 and F6, not as UTF-8. The timestamp differs on every
    // call, so only the prefix up to tstmp= is compared.
    EXPECT_TRUE(log[0]["query"].toString().startsWith(QStringLiteral("action=projects&username=anna&password=p%E4ssw%F6rd&tstmp=")));
    EXPECT_TRUE(log[1]["query"].toString().startsWith(QStringLiteral("action=expenses&username=anna&password=p%E4ssw%F6rd&tstmp=")));
}

TEST_F(DownloadTest, ASecondStartOnTheSameDaySendsNothingAndADownloadNeverDeletes)
{
    ServiceProcess svc;
    Start(svc);
    BoxWatcher boxes;
    m_main->SynchTables();
    ASSERT_EQ(svc.requests().size(), 2);
    // Unloading and getting the form again simulates a second start. CheckTablesDate in the
    // registry, not state in the form, is what prevents a repeat.
    frmMain::Unload();
    m_main = frmMain::Get();
    m_main->SynchTables();
    EXPECT_EQ(svc.requests().size(), 2) << "already downloaded today";

    // On another day the download runs again: none is removed, names stay as first stored,
    // the flags are rewritten and the marks are back at rest.
    registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"),
                          QString::number(DateToLong(QDate::currentDate().addDays(-1))));
    // Project 1 is changed locally so the next download shows what it rewrites. The name is kept,
    // but cExp returns to 0 from the reply's "expenses": true.
    DB->Execute(QStringLiteral("UPDATE tblProjects SET cChk = 0, cName = 'Renamed here', cExp = -1 WHERE cProjID = 1"));
    // Project 9 is absent from the reply and must survive, because a download only adds and
    // updates rows.
    DB->Execute(QStringLiteral("INSERT INTO tblProjects(cName, cProjID, cUsrID, cChk, cExp) Values('Gone', 9, ?, 0, 0)"),
                0, {CurrentUserID});
    m_main->SynchTables();
    // Two more requests make four, so the reload above sent none.
    EXPECT_EQ(svc.requests().size(), 4);
    EXPECT_EQ(Rows(Projects), (QStringList{"1|Renamed here|0|0", "2|O'Neill & Söhne|0|-1", "3|Ξενοδοχείο Αιγαίο|0|0",
                                           "9|Gone|0|0"}));
    EXPECT_EQ(Rows(Categs), (QStringList{"100|Design|0", "101|Ανάπτυξη|0", "102|Rédaction d'audit|0"}));
    EXPECT_EQ(Checked(), Today());
    EXPECT_TRUE(Texts(boxes).isEmpty());
}

TEST_F(DownloadTest, OfflineNothingIsSentAndAnOldDownloadIsRemindedOf)
{
    ServiceProcess svc;
    Start(svc);
    // With IsConnected false no request is sent, and only the age of the last download decides
    // whether a box appears.
    IsConnected = false;
    const struct {
        int daysAgo;
        bool reminded;
    } cases[] = {{3, false}, {7, false}, {8, true}, {400, true}};
    for (const auto &c : cases) {
        registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"),
                              QString::number(DateToLong(QDate::currentDate().addDays(-c.daysAgo))));
        BoxWatcher boxes;
        m_main->SynchTables();
        // Pending events are processed before counting, so a box raised through the event loop is
        // also recorded.
        QApplication::processEvents();
        ASSERT_EQ(Texts(boxes).size(), c.reminded ? 1 : 0) << c.daysAgo << " days";
        if (c.reminded) {
            // Only the first 20 characters of text 124 are looked for, so the box may carry more
            // than that text.
            EXPECT_TRUE(Texts(boxes)[0].contains(GetLangString(124, false).left(20))) << Texts(boxes)[0].toStdString();
        }
    }
    // Never downloaded at all.
    registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));
    BoxWatcher boxes;
    m_main->SynchTables();
    EXPECT_EQ(Texts(boxes).size(), 1);
    EXPECT_TRUE(svc.requests().isEmpty());
    EXPECT_TRUE(Rows(Projects).isEmpty());
}

// Each case starts from yesterday's date, empty project, task and expense tables, and a fresh
// service. Whatever fails, the date must stay yesterday, the status must begin with text 123, no
// box may appear, and no expense category may be stored.
TEST_F(DownloadTest, AFailedOrMalformedReplyStoresNothingFurtherAndKeepsTheDate)
{
    const QString yesterday = QString::number(DateToLong(QDate::currentDate().addDays(-1)));
    const QString head = QStringLiteral("<?xml version=\"1.0\"?>\n");
    const QString project = QStringLiteral("<PROJECT><ID>7</ID><NAME>Web</NAME><EXPENSES>TRUE</EXPENSES>%1</PROJECT>");
    const QString task = QStringLiteral("<TASK><NAME>Design</NAME><ID>%1</ID><EXPENSES>TRUE</EXPENSES></TASK>");
    // Text 1962 is the reason given for replies that cannot be read. Text 1967, below, is the
    // reason given for a reply meant for another request.
    const QString unread = GetLangString(1962, true);
    const QString swapped = GetLangString(1967, true);
    const struct {
        const char *what;
        QStringList options;
        bool projectsStored;
        QString why;   // said after the download's announcement ("": not looked at)
    } cases[] = {
        {"wrong password", {}, false, QString()},
        {"projects reply cut", {"--truncate", "300", "--only", "projects"}, false, unread},
        {"expenses reply cut", {"--truncate", "60", "--only", "expenses"}, true, unread},
        {"a name holding the reply's markers",
         {"--reply", head + "<PROJECTS>" + project.arg(QString()).replace("<NAME>Web", "<NAME><i>Web</i>") + "</PROJECTS>",
          "--only", "projects"},
         false, unread},
        {"an id that is no number", {"--reply", head + "<PROJECTS>" + project.arg(task.arg("x1")) + "</PROJECTS>", "--only", "projects"},
         false, unread},
        {"a task outside any project", {"--reply", head + "<PROJECTS>" + task.arg(5) + "</PROJECTS>", "--only", "projects"},
         false, unread},
        {"projects for expense categories",
         {"--reply", head + "<PROJECTS>" + project.arg(task.arg(5)) + "</PROJECTS>", "--only", "expenses"}, true, swapped},
        {"the name reply for the projects", {"--reply", head + "<USER><FULLNAME>Anna</FULLNAME></USER>", "--only", "projects"},
         false, swapped},
        {"the version reply for the expense categories",
         {"--reply", head + "<UPDATE><VERSION>1.0.0</VERSION></UPDATE>", "--only", "expenses"}, true, swapped},
        {"a task id the tables cannot hold exactly",
         {"--reply", head + "<PROJECTS>" + project.arg(task.arg("99999999999999999999")) + "</PROJECTS>", "--only", "projects"},
         false, unread},
        {"a project listed twice with two names",
         {"--reply", head + "<PROJECTS>" + project.arg(QString()) + project.arg(QString()).replace("<NAME>Web", "<NAME>Web 2")
                         + "</PROJECTS>",
          "--only", "projects"},
         false, unread},
        {"garbage", {"--garbage"}, false, QString()},
        {"server error page", {"--error-page", "500", "--only", "expenses"}, true, QString()},
        {"proxy error page", {"--error-page", "502", "--only", "projects"}, false, QString()},
        {"service too slow", {"--delay-ms", "3000", "--only", "projects"}, false, QString()},
    };
    // Task categories and their links are not cleared between cases, since no case checks them.
    for (const auto &c : cases) {
        DB->Execute(QStringLiteral("DELETE FROM tblProjects"));
        DB->Execute(QStringLiteral("DELETE FROM tblProjTasks"));
        DB->Execute(QStringLiteral("DELETE FROM tblExpCategs"));
        registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"), yesterday);
        // Only the "wrong password" case signs with the password "x". Every other case resets the
        // correct one, because a previous iteration may have changed it.
        SetCredentials(QStringLiteral("anna"), QString::fromUtf8(c.what) == u"wrong password" ? QStringLiteral("x")
                                                                                             : QStringLiteral("pässwörd"));
        // One unit of timeout here, against 15 from SetUp, lets the 3000 ms delay case fail
        // without slowing every case.
        TimeOut = 1;
        ServiceProcess svc;
        // --only limits the fault to one action. In the expenses cases the projects reply is
        // whole, so its three projects are stored before the expense reply fails. That is why
        // projectsStored is true there while the date still stays yesterday.
        Start(svc, c.options);
        BoxWatcher boxes;
        m_main->SynchTables();
        EXPECT_EQ(Checked(), yesterday) << c.what;
        // Cases whose why is empty check only this prefix, so any reason or none may follow text
        // 123.
        EXPECT_TRUE(Status().startsWith(QStringLiteral(" ") + GetLangString(123, true))) << c.what;
        if (!c.why.isEmpty()) {
            EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(123, true) + u' ' + c.why) << c.what;
        }
        EXPECT_EQ(Rows(Projects).size(), c.projectsStored ? 3 : 0) << c.what;
        EXPECT_TRUE(Rows(ExpCategs).isEmpty()) << c.what;
        EXPECT_TRUE(Texts(boxes).isEmpty()) << c.what;
    }
}

TEST_F(DownloadTest, ACertificateTheProgramDoesNotTrustIsToldWithTheCheckThatFailed)
{
    testsvc::TestCertificates certs;
    // make() creates the certificates used below, and error explains a failure to create them.
    ASSERT_TRUE(certs.make()) << certs.error.toStdString();
    const QString yesterday = QString::number(DateToLong(QDate::currentDate().addDays(-1)));
    const struct {
        const char *served;
        modHttp::CertificateCheck check;
    } cases[] = {
        {"expired", modHttp::CertificateCheck::Expired},
        {"otherhost", modHttp::CertificateCheck::WrongHost},
        {"stranger", modHttp::CertificateCheck::Untrusted},
    };
    for (const auto &c : cases) {
        registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"), yesterday);
        ServiceProcess svc;
        // serve() gives the service the options to present the named certificate. The CA file
        // variable is then pointed at the test CA, so each case fails on exactly one check:
        // expiry, host name, or an unknown issuer.
        Start(svc, certs.serve(QString::fromLatin1(c.served)));
        testenv::PutEnv("TARV_CA_FILE", certs.ca.toLocal8Bit());
        BoxWatcher boxes;
        m_main->SynchTables();
        // The status names the failed check through CertificateText, after the failure text 123.
        EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(123, true) + u' ' + modHttp::CertificateText(c.check, true))
            << c.served;
        // A rejected certificate keeps the date and stores no project.
        EXPECT_EQ(Checked(), yesterday) << c.served;
        EXPECT_TRUE(Rows(Projects).isEmpty()) << c.served;
    }
}

TEST_F(DownloadTest, AnErrorReplyIsToldWithItsText)
{
    // The service answers these credentials with an error reply rather than a catalogue.
    SetCredentials(QStringLiteral("anna"), QStringLiteral("wrong"));
    ServiceProcess svc;
    Start(svc);
    BoxWatcher boxes;
    // The failure announcement replaces the line; the parser's line comes before it.
    QStringList lines;
    // Every caption change is recorded, since the final failure text overwrites the line that
    // carries the reply's error.
    QObject::connect(m_main->lblMsg, &forms::Label::Change, [&] { lines << m_main->lblMsg->Caption(); });
    // UpdateTables reports the failure by returning false.
    EXPECT_FALSE(m_main->UpdateTables());
    // The recorded line is text 821 followed by the text of error 2, with no separator between
    // them.
    EXPECT_TRUE(lines.contains(QStringLiteral(" ") + GetLangString(821, true) + modHttp::GetErrMsg(2)))
        << lines.join(u'/').toStdString();
    EXPECT_TRUE(Rows(Projects).isEmpty());
}

TEST_F(DownloadTest, AnEmptyProjectListIsAWholeDownload)
{
    ServiceProcess svc;
    // An account with no projects or categories at all; its empty lists still count as a complete
    // reply.
    Start(svc, {QStringLiteral("--data"),
                testsvc::WriteDataFile(R"({"accounts":[{"username":"anna","password":"pässwörd","fullname":"Anna"}]})")});
    BoxWatcher boxes;
    m_main->SynchTables();
    // Today's date is written even though nothing was stored.
    EXPECT_EQ(Checked(), Today());
    EXPECT_TRUE(Rows(Projects).isEmpty());
    EXPECT_TRUE(Texts(boxes).isEmpty());
}

TEST_F(DownloadTest, AStoreWriteThatFailsLeavesTheCatalogueAsItWasAndSetsNoDate)
{
    {
        ServiceProcess svc;
        Start(svc);
        BoxWatcher boxes;
        m_main->SynchTables();
        ASSERT_EQ(Checked(), Today());
    }
    const QString yesterday = QString::number(DateToLong(QDate::currentDate().addDays(-1)));
    registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"), yesterday);
    // The engine refuses the new expense category as it refuses a row it cannot apply.
    DB->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblExpCategs "
                               "BEGIN SELECT RAISE(ABORT, 'dao:null:tblExpCategs.cExpName'); END"));
    // The whole catalogue of the five tables, compared before and after the failing download.
    const auto catalogue = [] { return Rows(Projects) + Rows(Tasks) + Rows(Categs) + Rows(Links) + Rows(ExpCategs); };
    const QStringList before = catalogue();

    QByteArray more(TestData);
    // Expense category 9 is new and will hit the trigger. Project 3 changes its flag and project 4
    // is new; both belong to the projects reply, which is stored before the expense categories.
    more.replace(R"({ "id": 8, "name": "Taxi" })", R"({ "id": 8, "name": "Taxi" }, { "id": 9, "name": "Parking" })");
    more.replace(R"({ "id": 3, "name": "Ξενοδοχείο Αιγαίο", "expenses": true })",
                 R"({ "id": 3, "name": "Ξενοδοχείο Αιγαίο", "expenses": false }, { "id": 4, "name": "New" })");
    ServiceProcess svc;
    Start(svc, {QStringLiteral("--data"), testsvc::WriteDataFile(more)});
    BoxWatcher boxes;
    m_main->SynchTables();
    // Both requests were answered, so the failure comes from storing the rows, not from the
    // service.
    ASSERT_EQ(svc.requests().size(), 2);
    // Equality after the failure shows that the changes from both replies are discarded together,
    // not only the refused row.
    EXPECT_EQ(catalogue(), before) << "neither the new project nor the changed flag is stored";
    EXPECT_EQ(Checked(), yesterday);
    // The status is exactly text 123, with no reason after it.
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(123, true));
}

TEST_F(DownloadTest, WhileADownloadRunsNoOtherRequestIsSent)
{
    ServiceProcess svc;
    Start(svc);
    // Runs in the first turn of the event loop inside the download (its first progress line).
    bool ran = false, busy = false, nestedDownload = true;
    QString nestedReply = QStringLiteral("not run");
    // A zero-delay timer fires on the first turn of the event loop inside UpdateTables. From there
    // it tries a second request and a second download while the first is running.
    QTimer::singleShot(0, m_main, [&] {
        ran = true;
        busy = RequestGuard::Busy();
        nestedReply = modHttp::HttpRequest(QStringLiteral("action=version&username=anna&password=p%E4ssw%F6rd"),
                                           modHttp::KindUpload, false);
        nestedDownload = m_main->UpdateTables();
    });
    EXPECT_TRUE(m_main->UpdateTables());
    ASSERT_TRUE(ran);
    EXPECT_TRUE(busy);
    // The blocked request returns an empty string, and the nested download returns false, without
    // reaching the service.
    EXPECT_EQ(nestedReply, QString());
    EXPECT_FALSE(nestedDownload);
    EXPECT_EQ(svc.requests().size(), 2) << "only the download's own two requests";
    // Once the download ends the guard is released, and the outer download still stores all three
    // projects.
    EXPECT_FALSE(RequestGuard::Busy());
    EXPECT_EQ(Rows(Projects).size(), 3);
}

TEST_F(DownloadTest, CredentialsThatCannotBeReadSendNoRequestAndAreToldSo)
{
    ServiceProcess svc;
    Start(svc);
    const QString yesterday = QString::number(DateToLong(QDate::currentDate().addDays(-1)));
    registry::SaveSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate"), yesterday);
    // Kept so the working cipher can be restored at the end.
    const QString readable = StoredPassword;
    // A text that is no cipher of the pass phrase decrypts to nothing: no request may be signed
    // with an empty password, nor with one left from an earlier profile.
    PasswordURL = QStringLiteral("earlier");
    StoredPassword = QStringLiteral("not encrypted text");
    BoxWatcher boxes;
    m_main->SynchTables();
    EXPECT_TRUE(svc.requests().isEmpty());
    // Text 862 after the failure text tells the user the credentials could not be read.
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(123, true) + u' ' + GetLangString(862, true));
    EXPECT_EQ(Checked(), yesterday);
    EXPECT_TRUE(Rows(Projects).isEmpty());

    // With the readable password back, the next SynchTables downloads normally. The refused
    // attempt left the date at yesterday, so nothing blocks the retry.
    StoredPassword = readable;
    m_main->SynchTables();
    EXPECT_EQ(svc.requests().size(), 2);
    EXPECT_EQ(Checked(), Today());
}
