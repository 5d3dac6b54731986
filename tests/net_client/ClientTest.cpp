// The service client against the reference service on loopback over HTTPS: the wire form of
// GET and POST requests, the sign-in before the first POST, URL encoding, the time-out per
// phase, refused connections, error pages, the progress lines, and the credential and
// version checks with their settings.
#include "base/Progress.h"
#include "base/clsTagParser.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/forms/Label.h"
#include "platform/registry/Registry.h"
#include "tests/service/ServiceProcess.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

using namespace modMain;
using testsvc::ServiceProcess;

namespace {

// Content type that every POST must carry on the wire; the wire test compares it with the content
// type the service logged for each POST.
const QString Form = QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8");

// Service data for these tests. Anna's full name carries spaces on both sides, and CheckName is
// expected to give it as "Anna O'Hara", trimmed. Her password holds non-ASCII letters, which
// exercises the URL encoding. Carl is locked, and the CheckName cases expect GetErrMsg(4) for him.
const char TestData[] = R"({
  "version": "2.3.4",
  "accounts": [
    { "username": "anna", "password": "pässwörd", "fullname": "  Anna O'Hara  ",
      "categories": [ { "id": 100, "name": "Work" } ],
      "expenseCategories": [ { "id": 7, "name": "Fuel" } ],
      "projects": [ { "id": 1, "name": "Open", "tasks": [ { "id": 10, "name": "T10", "categories": [100] } ] } ] },
    { "username": "carl", "password": "carl", "fullname": "Carl", "locked": true }
  ]
})";

// Credentials as they end every request. The password is escaped one byte per letter, so "ä"
// becomes %E4 and "ö" becomes %F6. The comment in AddTime is UTF-8 encoded first, so "é" becomes
// %C3%A9 there.
const QString AnnaParams = QStringLiteral("&username=anna&password=p%E4ssw%F6rd");

class ClientTest : public ::testing::Test {
protected:
    // Every test starts signed out, in English, with a 15 s time-out and Anna's encoded
    // credentials. It also starts with no "updates" settings and an empty status line, so later
    // checks see only what the test itself wrote.
    void SetUp() override
    {
        testenv::PutEnv("TARV_NO_PAUSES", "1");
        testenv::PutEnv("TARV_PROGRAM_DIR", testenv::MakeTempDir(QStringLiteral("prog")).toLocal8Bit());
        LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv"));
        LangID = 0;
        // Tests that shorten the time-out (to 1 or 0) rely on this line to restore it for the next
        // test.
        TimeOut = 15;
        // Clearing the flag makes the first POST of each test sign in again. The wire test counts
        // on this for its extra name request.
        ServerLoggedIn = false;
        UserNameURL = modHttp::URLEncode(QStringLiteral("anna"));
        PasswordURL = modHttp::URLEncode(QStringLiteral("pässwörd"));
        // With the section gone, GetSetting returns the "(none)" default until CheckVersion writes
        // a key, which is how the version tests tell "not remembered" apart.
        registry::DeleteSetting(SettingsApp, QStringLiteral("updates"));
        m_main = frmMain::Get();
        m_main->lblMsg->SetCaption(QString());
    }
    // Several tests point TARV_SERVICE_ENDPOINT at a closed port or unset TARV_CA_FILE; unsetting
    // both here keeps one test's endpoint from reaching the next.
    void TearDown() override
    {
        frmLogin::Unload();
        frmMain::Unload();
        testenv::UnsetEnv("TARV_SERVICE_ENDPOINT");
        testenv::UnsetEnv("TARV_CA_FILE");
    }

    // Starts the service over HTTPS and points the program at it.
    void Start(ServiceProcess &svc, QStringList options = {})
    {
        // The default data file is added only when the caller brings no --data of its own. The
        // version test passes a file with the running version in it.
        if (!options.contains(QStringLiteral("--data")))
            options << QStringLiteral("--data") << testsvc::WriteDataFile(TestData);
        // The service's own output is printed on failure, since nothing else would show why it did
        // not start.
        ASSERT_TRUE(svc.start(options)) << svc.output().toStdString();
        ASSERT_TRUE(svc.https());
        svc.pointProgramHere();
    }

    // Requests that have no display tell their failure here, as a space followed by text 817 of
    // the string table.
    QString Status() const { return m_main->lblMsg->Caption(); }

    frmMain *m_main = nullptr;
};

// A complete addTime upload body. The comment goes through EncodeUTF8 and then URLEncode, so "a&b
// cé" is sent as a%26b+c%C3%A9. Project, task, category and the time span are fixed.
QString AddTime(const QString &comment)
{
    return QStringLiteral("action=addTime&cmt=") + modHttp::URLEncode(modHttp::EncodeUTF8(comment))
           + QStringLiteral("&prj=1&task=10&tc=100&start=200612312345&end=200612312415") + AnnaParams;
}

} // namespace

TEST_F(ClientTest, EndpointComesFromTheEnvironmentOrTheBuild)
{
    testenv::UnsetEnv("TARV_SERVICE_ENDPOINT");
    EXPECT_EQ(modHttp::ServiceEndpoint(), QStringLiteral(TARV_SERVICE_ENDPOINT_FOR_TESTS "/tarv/XMLServer"));
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", "https://127.0.0.1:9999/");
    EXPECT_EQ(modHttp::ServiceEndpoint(), QStringLiteral("https://127.0.0.1:9999/tarv/XMLServer"));
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", "https://127.0.0.1:9999/tarv/XMLServer");
    EXPECT_EQ(modHttp::ServiceEndpoint(), QStringLiteral("https://127.0.0.1:9999/tarv/XMLServer"));
}

TEST_F(ClientTest, RequestsGoOnTheWireInTheirExactForm)
{
    ServiceProcess svc;
    Start(svc);
    // The time stamp must be the last parameter and exactly six digits, hours, minutes and
    // seconds, each captured for the drift check below.
    static const QRegularExpression stamp(QStringLiteral("&tstmp=(\\d{2})(\\d{2})(\\d{2})$"));

    // A GET: the parameters and the time stamp as the query, no body, no header of ours.
    const QTime before = QTime::currentTime();
    // The false third argument makes this a GET; the wire check below shows it going out as a
    // query with no body.
    const QString version = modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false);
    EXPECT_TRUE(version.contains(QStringLiteral("<VERSION>2.3.4</VERSION>"))) << version.toStdString();
    EXPECT_FALSE(ServerLoggedIn) << "a GET never signs in";

    // The first POST signs in with the name request first; the second does not.
    const QString first = modHttp::HttpRequest(AddTime(QStringLiteral("a&b cé")), 4, true);
    // CheckInput gives 0 for an upload's normal reply. The error-page test expects 404, 410, 500
    // or 100 instead.
    EXPECT_EQ(clsTagParser().CheckInput(first), 0) << first.toStdString();
    EXPECT_TRUE(ServerLoggedIn);
    const QString second = modHttp::HttpRequest(AddTime(QString()), 4, true);
    EXPECT_EQ(clsTagParser().CheckInput(second), 0);

    const QList<QJsonObject> log = svc.requests();
    // Four requests: the version GET, the name GET that signs in, then the two POSTs. The second
    // POST has no sign-in before it.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0]["method"].toString(), QStringLiteral("GET"));
    EXPECT_EQ(log[0]["path"].toString(), QStringLiteral("/tarv/XMLServer"));
    EXPECT_EQ(log[0]["body"].toString(), QString());
    EXPECT_EQ(log[0]["contentType"].toString(), QString());
    const QString query = log[0]["query"].toString();
    EXPECT_TRUE(query.startsWith(QStringLiteral("action=version&username=anna&password=p%E4ssw%F6rd&tstmp=")))
        << query.toStdString();
    const auto m = stamp.match(query);
    ASSERT_TRUE(m.hasMatch()) << "the time stamp is the last parameter: " << query.toStdString();
    const QTime sent(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    ASSERT_TRUE(sent.isValid());
    // Seconds from just before sending to the sent stamp. A run across midnight gives a large
    // negative number: before 23:59:58 and stamp 00:00:01 give secsTo = -86397, which the "<
    // -86000" branch accepts.
    const int drift = before.secsTo(sent);
    EXPECT_TRUE((drift >= 0 && drift <= 5) || drift < -86000) << "the local time of sending as hhmmss";

    EXPECT_EQ(log[1]["method"].toString(), QStringLiteral("GET"));
    EXPECT_TRUE(stamp.match(log[1]["query"].toString()).hasMatch());
    EXPECT_TRUE(log[1]["query"].toString().startsWith(QStringLiteral("action=name&username=anna&password=p%E4ssw%F6rd&tstmp=")));

    for (int i : {2, 3}) {
        EXPECT_EQ(log[i]["method"].toString(), QStringLiteral("POST"));
        EXPECT_EQ(log[i]["path"].toString(), QStringLiteral("/tarv/XMLServer"));
        // A POST carries everything in the body, so the service logs an empty query for it.
        EXPECT_EQ(log[i]["query"].toString(), QString()) << "a POST goes to the bare endpoint";
        EXPECT_EQ(log[i]["contentType"].toString(), Form);
        EXPECT_TRUE(stamp.match(log[i]["body"].toString()).hasMatch()) << log[i]["body"].toString().toStdString();
    }
    // "a&b c" and the accented letter as the UTF-8 bytes, escaped one by one.
    EXPECT_TRUE(log[2]["body"].toString().startsWith(QStringLiteral("action=addTime&cmt=a%26b+c%C3%A9&prj=1&task=10&tc=100&")))
        << log[2]["body"].toString().toStdString();
    EXPECT_TRUE(log[3]["body"].toString().startsWith(QStringLiteral("action=addTime&cmt=&prj=1&")));

    // Only the two uploads reach the service's data, and the first comment arrives decoded back to
    // "a&b cé", so both encodings undo cleanly.
    const QList<QJsonObject> got = svc.received();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0]["params"].toObject()["cmt"].toString(), QStringLiteral("a&b cé"));
}

TEST_F(ClientTest, SignInThatGetsNoReplyIsTriedAgainBeforeTheNextPost)
{
    ServiceProcess svc;
    Start(svc, {QStringLiteral("--error-page"), QStringLiteral("502"), QStringLiteral("--only"), QStringLiteral("addTime")});
    // Without a listening service the sign-in stays undone.
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QStringLiteral("https://127.0.0.1:%1").arg(testsvc::ClosedPort()).toLocal8Bit());
    // The sign-in against the refused port gets no reply, so ServerLoggedIn stays false and the
    // next POST has to sign in again.
    modHttp::ServerLogin();
    EXPECT_FALSE(ServerLoggedIn);
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", svc.baseUrl().toLocal8Bit());
    // Any non-empty reply to it counts, an error reply too.
    UserNameURL = QStringLiteral("nobody");
    // The upload is answered with a 502 page, which HttpRequest turns into an empty string, as the
    // error-page test also expects for 502. The name request before it still counted as a sign-in.
    EXPECT_EQ(modHttp::HttpRequest(AddTime(QString()), 4, true), QString()) << "a 502 page is no answer";
    EXPECT_TRUE(ServerLoggedIn);
    const QList<QJsonObject> log = svc.requests();
    // Exactly the retried name request, which already carries the changed user name "nobody",
    // followed by the POST. The 502 keeps the upload out of the service's data.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0]["query"].toString().startsWith(QStringLiteral("action=name&username=nobody&")));
    EXPECT_EQ(log[1]["method"].toString(), QStringLiteral("POST"));
    EXPECT_TRUE(svc.received().isEmpty());
}

// A display of the transport's lines that is no window.
struct LineRecorder : modMain::Progress {
    QStringList lines;
    void ShowStep(const QString &caption, const QString &) override { lines << caption; }
};

TEST_F(ClientTest, ProgressLinesGoToTheDisplayTheCallerHandsIn)
{
    ServiceProcess svc;
    Start(svc);
    QStringList captions;
    // Records every caption the status label takes, in order, including the intermediate ones a
    // final read would miss.
    QObject::connect(m_main->lblMsg, &forms::Label::Change, [&] { captions << m_main->lblMsg->Caption(); });
    // Each progress step is a string table text followed by "...".
    auto line = [](int id) { return GetLangString(int16_t(id)) + QStringLiteral("..."); };

    EXPECT_FALSE(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, modHttp::KindStatusLine, false, m_main).isEmpty());
    // A request that gets its reply runs through texts 920, 923, 924 and 926 and ends with 930.
    // The refused one below ends with 929 instead.
    EXPECT_EQ(captions, (QStringList{line(920), line(923), line(924), line(926), line(930)}));

    captions.clear();
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QStringLiteral("https://127.0.0.1:%1").arg(testsvc::ClosedPort()).toLocal8Bit());
    EXPECT_TRUE(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, modHttp::KindVersion, false, m_main).isEmpty());
    EXPECT_EQ(captions, (QStringList{line(920), line(923), line(924), line(926), line(929)}));

    // Without a display the failure is told once in the status line.
    captions.clear();
    // With no display, the steps do not go to the status line; the only change is the failure, " "
    // followed by text 817.
    EXPECT_TRUE(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 2, false).isEmpty());
    EXPECT_EQ(captions, QStringList{QStringLiteral(" ") + GetLangString(817, true)});

    // The sign-in window's result line.
    frmLogin *login = frmLogin::Get();
    QLabel *result = login->findChild<QLabel *>(QStringLiteral("lblResult_1"));
    ASSERT_NE(result, nullptr);
    captions.clear();
    // The sign-in window's result label is the display here, so it keeps the last step, 929, while
    // the status label gets nothing.
    modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, modHttp::KindLogin, false, login->ResultLine());
    EXPECT_EQ(result->text(), line(929));
    EXPECT_TRUE(captions.isEmpty()) << "nothing in the status line";

    // Any display will do, and a display that goes while the request runs ends the lines.
    LineRecorder recorder;
    modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, modHttp::KindLogin, false, &recorder);
    EXPECT_EQ(recorder.lines, (QStringList{line(920), line(923), line(924), line(926), line(929)}));
    // The zero-delay timer can only fire once HttpRequest runs the event loop while waiting, so
    // the display is deleted mid-request. The request must then stop writing to it and give an
    // empty string.
    auto *gone = new LineRecorder;
    QTimer::singleShot(0, [&] { delete gone; });
    EXPECT_TRUE(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, modHttp::KindLogin, false, gone).isEmpty());
}

TEST_F(ClientTest, APhaseLongerThanTheTimeOutIsAborted)
{
    ServiceProcess svc;
    // The service holds its reply for 10 s while the time-out is 1 s. The elapsed time must fall
    // between about 0.9 s and 8 s, and the status line must show text 817.
    Start(svc, {QStringLiteral("--delay-ms"), QStringLiteral("10000")});
    TimeOut = 1;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false), QString());
    EXPECT_LT(t.elapsed(), 8000) << "the reply is not waited for";
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(817, true));
}

TEST_F(ClientTest, AReplyOneSecondLateIsAbortedWithTimeOutZeroAndReadWithTheDefault)
{
    ServiceProcess svc;
    Start(svc, {QStringLiteral("--delay-ms"), QStringLiteral("1100")});
    // With TimeOut 0, a reply 1100 ms late is already aborted. With 15 the same delay is read.
    TimeOut = 0;
    EXPECT_EQ(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false), QString());
    TimeOut = 15;
    EXPECT_TRUE(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false).contains(QStringLiteral("VERSION")));
}

TEST_F(ClientTest, ARefusedConnectionFailsAtOnce)
{
    // Nothing listens on this port, so both requests fail on the refusal itself. The POST's failed
    // sign-in leaves ServerLoggedIn false.
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QStringLiteral("https://127.0.0.1:%1").arg(testsvc::ClosedPort()).toLocal8Bit());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false), QString());
    EXPECT_EQ(modHttp::HttpRequest(AddTime(QString()), 4, true), QString());
    // Well within one time-out (15 s) of each request.
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_FALSE(ServerLoggedIn);
}

TEST_F(ClientTest, AnUntrustedCertificateIsAFailure)
{
    ServiceProcess svc;
    Start(svc);
    // Without the CA file, the service's certificate is refused before any request is logged on
    // the service side.
    testenv::UnsetEnv("TARV_CA_FILE");
    EXPECT_EQ(modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false), QString());
    EXPECT_TRUE(svc.requests().isEmpty());
}

TEST_F(ClientTest, ErrorPagesAreHandedOnAndOtherFailedStatusesAreNot)
{
    // For each kind of error page: whether HttpRequest hands the page back, and the code
    // CheckInput then finds. A 502 is not handed back, and CheckInput on the empty string gives
    // 100.
    const struct {
        const char *kind;
        bool returned;
        int code;
    } cases[] = {
        {"404", true, 404}, {"servlet-404", true, 410}, {"500", true, 500}, {"servlet-500", true, 500}, {"502", false, 100},
    };
    for (const auto &c : cases) {
        ServiceProcess svc;
        Start(svc, {QStringLiteral("--error-page"), QString::fromLatin1(c.kind)});
        for (bool post : {false, true}) {
            // Marking the client as signed in keeps the POST from sending a name request first.
            ServerLoggedIn = true;
            const QString reply = post ? modHttp::HttpRequest(AddTime(QString()), 4, true)
                                       : modHttp::HttpRequest(QStringLiteral("action=version") + AnnaParams, 0, false);
            EXPECT_EQ(!reply.isEmpty(), c.returned) << c.kind << (post ? " POST" : " GET");
            EXPECT_EQ(clsTagParser().CheckInput(reply), c.code) << c.kind << (post ? " POST" : " GET");
        }
        // No kind of error page lets an upload into the service's data.
        EXPECT_TRUE(svc.received().isEmpty());
    }
}

TEST_F(ClientTest, CheckNameGivesTheFullNameOrTheFailure)
{
    ServiceProcess svc;
    Start(svc);
    const struct {
        const char *user, *password;
        const char *fullName;   // "" for a failure
        QString failure;
    } cases[] = {
        {"anna", "pässwörd", "Anna O'Hara", QString()},
        {"nobody", "pässwörd", "", modHttp::GetErrMsg(1)},
        {"anna", "password", "", modHttp::GetErrMsg(2)},
        {"carl", "carl", "", modHttp::GetErrMsg(4)},
    };
    // An unknown user gives GetErrMsg(1), a wrong password GetErrMsg(2), and the locked account
    // GetErrMsg(4). A non-empty failure is what makes Ok() false.
    for (const auto &c : cases) {
        UserNameURL.clear();
        PasswordURL.clear();
        const NameCheck check = CheckName(QString::fromUtf8(c.user), QString::fromUtf8(c.password), 6);
        EXPECT_EQ(check.fullName, QString::fromUtf8(c.fullName)) << c.user;
        EXPECT_EQ(check.failure, c.failure) << c.user;
        EXPECT_EQ(check.Ok(), c.failure.isEmpty()) << c.user;
        // CheckName keeps the checked credentials, URL-encoded, whatever the outcome.
        EXPECT_EQ(UserNameURL, modHttp::URLEncode(QString::fromUtf8(c.user)));
        EXPECT_EQ(PasswordURL, modHttp::URLEncode(QString::fromUtf8(c.password)));
    }

    ServiceProcess notFound;
    Start(notFound, {QStringLiteral("--error-page"), QStringLiteral("404")});
    // A 404 page is reported as GetErrMsg(404), not read as a name.
    const NameCheck page = CheckName(QStringLiteral("anna"), QStringLiteral("pässwörd"), 8);
    EXPECT_FALSE(page.Ok()) << "an error page is never a successful check";
    EXPECT_EQ(page.failure, modHttp::GetErrMsg(404));

    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QStringLiteral("https://127.0.0.1:%1").arg(testsvc::ClosedPort()).toLocal8Bit());
    const NameCheck none = CheckName(QStringLiteral("x y"), QStringLiteral("a&b"), 8);
    EXPECT_FALSE(none.Ok());
    EXPECT_EQ(none.failure, modHttp::GetErrMsg(100));
    // Stored even when the service cannot be reached (failure 100): "x y" becomes "x+y" and "a&b"
    // becomes "a%26b".
    EXPECT_EQ(UserNameURL, QStringLiteral("x+y"));
    EXPECT_EQ(PasswordURL, QStringLiteral("a%26b"));
}

namespace {

// What a service may write ahead of the tree of a reply: nothing (the name and version answers
// as the service sends them), or a declaration, a head or white space that some services put first.
struct Ahead {
    const char *what;
    QString text;
};
// Built once, as a function-local static. The fourth head, "<TARV version 2.0>" with four spaces,
// is 18 + 4 = 22 characters.
const QList<Ahead> &Aheads()
{
    static const QList<Ahead> list = {
        {"nothing ahead", QString()},
        {"an XML declaration", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")},
        {"the downloads' head", QStringLiteral("<?xml version=\"1.0\" ?>\n")},
        {"a head of 22 characters that starts like an element", QStringLiteral("<TARV version 2.0>    ")},
        {"white space", QStringLiteral(" \t \n")},
        {"CR LF", QStringLiteral("\r\n")},
    };
    return list;
}

// A reply of the service and what each check tells of it: the text of an unreadable reply
// (1962) or of a reply of another request (1967), or nothing (0) when it is that check's answer,
// which then is "Anna O'Hara" or "2.3.4". A reply given as a tree is sent after each text ahead.
struct ReplyCase {
    const char *what;
    QStringList options;   // of the service, for a reply it makes itself
    QString tree;
    int16_t toName, toVersion;
};
const QList<ReplyCase> &ReplyCases()
{
    // A case with no service options, so Sendings sends its tree after each text ahead.
    auto tree = [](const char *what, const QString &text, int16_t toName, int16_t toVersion) {
        return ReplyCase{what, {}, text, toName, toVersion};
    };
    static const QList<ReplyCase> list = {
        // A guest network's sign-in page, with status 200.
        {"a sign-in page", {QStringLiteral("--error-page"), QStringLiteral("portal")}, QString(), 1962, 1962},
        {"unreadable bytes", {QStringLiteral("--garbage")}, QString(), 1962, 1962},
        {"the service's reply cut short", {QStringLiteral("--truncate"), QStringLiteral("40")}, QString(), 1962, 1962},
        tree("nothing but the text ahead", QString(), 1962, 1962),
        tree("the name reply", QStringLiteral("<USER><FULLNAME>Anna O'Hara</FULLNAME></USER>"), 0, 1967),
        tree("the name alone", QStringLiteral("<FULLNAME>\r\n Anna O'Hara </FULLNAME>"), 0, 1967),
        tree("the version reply", QStringLiteral("<UPDATE><VERSION>2.3.4</VERSION></UPDATE>"), 1967, 0),
        tree("the version in another element", QStringLiteral("<APP>\r\n  <VERSION>2.3.4</VERSION>\r\n</APP>\r\n"), 1967, 0),
        tree("a projects list",
             QStringLiteral("<PROJECTS>\n<PROJECT><ID>1</ID><NAME>Open</NAME><EXPENSES>TRUE</EXPENSES></PROJECT>\n</PROJECTS>"),
             1967, 1967),
        tree("an expense categories list",
             QStringLiteral("<EXPENSECATEGORIES><EXPCATEGORY><ID>7</ID><NAME>Fuel</NAME></EXPCATEGORY></EXPENSECATEGORIES>"),
             1967, 1967),
        tree("an upload's reply", QStringLiteral("<RESULT><ID>12</ID></RESULT>"), 1967, 1967),
        tree("an empty full name", QStringLiteral("<USER><FULLNAME> \r\n </FULLNAME></USER>"), 1962, 1967),
        tree("no full name", QStringLiteral("<USER><NAME>Anna</NAME></USER>"), 1962, 1967),
        tree("a name reply without its elements", QStringLiteral("<USER></USER>"), 1962, 1967),
        tree("an empty version", QStringLiteral("<UPDATE><VERSION></VERSION></UPDATE>"), 1967, 1962),
        tree("a name and a version", QStringLiteral("<USER><FULLNAME>Anna</FULLNAME><VERSION>2.3.4</VERSION></USER>"), 1967, 1967),
        tree("a name reply cut short", QStringLiteral("<USER><FULLNAME>Anna O'Hara</FULLNAME>"), 1962, 1962),
        tree("a version reply cut short", QStringLiteral("<UPDATE><VERSION>2.3.4</VERSION></UPD"), 1962, 1962),
        tree("a reply with text after its tree", QStringLiteral("<USER><FULLNAME>Anna O'Hara</FULLNAME></USER> and more"),
             1962, 1962),
        // Pages, even ones that hold an answer.
        tree("a page with a doctype",
             QStringLiteral("<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><USER><FULLNAME>Anna O'Hara"
                            "</FULLNAME></USER><UPDATE><VERSION>2.3.4</VERSION></UPDATE></body></html>\n"),
             1962, 1962),
        tree("a page without a doctype",
             QStringLiteral("<HTML><BODY><FULLNAME>Anna O'Hara</FULLNAME><VERSION>2.3.4</VERSION></BODY></HTML>"), 1962, 1962),
    };
    return list;
}

// The service options of each way a case's reply is sent, with the name of that way.
QList<QPair<std::string, QStringList>> Sendings(const ReplyCase &c)
{
    // A case the service builds itself is sent once under its own name. A tree case is sent as
    // --reply after each of the six aheads, named "<case>, <ahead>". The one pairing whose reply
    // would be empty is skipped: "nothing but the text ahead" with "nothing ahead". That case
    // therefore has five sendings.
    if (!c.options.isEmpty())
        return {{c.what, c.options}};
    QList<QPair<std::string, QStringList>> out;
    for (const Ahead &a : Aheads())
        if (!(a.text + c.tree).isEmpty())
            out.append({std::string(c.what) + ", " + a.what, {QStringLiteral("--reply"), a.text + c.tree}});
    return out;
}

} // namespace

TEST_F(ClientTest, CheckNameSucceedsOnlyOnANameReplyThatHoldsAFullName)
{
    for (const ReplyCase &c : ReplyCases()) {
        for (const auto &[what, options] : Sendings(c)) {
            SCOPED_TRACE(what);
            ServiceProcess svc;
            Start(svc, options);
            UserNameURL.clear();
            const NameCheck check = CheckName(QStringLiteral("anna"), QStringLiteral("pässwörd"), 6);
            EXPECT_EQ(UserNameURL, QStringLiteral("anna")) << "the checked credentials are in use whatever the outcome";
            // A 0 means the reply answers the name check. The full name must come out as one
            // trimmed line even when the reply spreads it over lines.
            if (c.toName == 0) {
                EXPECT_EQ(check.fullName, QStringLiteral("Anna O'Hara"));
                EXPECT_TRUE(check.failure.isEmpty()) << check.failure.toStdString();
                continue;
            }
            EXPECT_FALSE(check.Ok());
            EXPECT_TRUE(check.fullName.isEmpty());
            // A failed check gives the string table text of the case's number, either 1962 or
            // 1967, not an error code's message.
            EXPECT_EQ(check.failure, GetLangString(c.toName));
        }
    }

    // A name spread over lines is one line; a name of decimal digits alone has always been taken
    // for a reply code (one that fits no code has the text of an unknown code). Whatever else a
    // number reader would take is a name.
    const struct {
        const char *name;
        QString fullName, failure;
    } names[] = {
        {"\r\n  Anna\r\n O'Hara  \r\n", QStringLiteral("Anna O'Hara"), QString()},
        {"3", QString(), modHttp::GetErrMsg(3)},
        {" \r\n 3 \t", QString(), modHttp::GetErrMsg(3)},
        {"12345", QString(), modHttp::GetErrMsg(0)},
        {"99999999999999999999", QString(), modHttp::GetErrMsg(0)},
        {"Agent 007", QStringLiteral("Agent 007"), QString()},
        {"Nan", QStringLiteral("Nan"), QString()},
        {"Inf", QStringLiteral("Inf"), QString()},
        {"Infinity", QStringLiteral("Infinity"), QString()},
        {"1e3", QStringLiteral("1e3"), QString()},
        {"0x10", QStringLiteral("0x10"), QString()},
        {"-3", QStringLiteral("-3"), QString()},
        {"3.0", QStringLiteral("3.0"), QString()},
        {"\u0663", QStringLiteral("\u0663"), QString()},   // an Arabic-Indic three
    };
    for (const auto &n : names) {
        ServiceProcess svc;
        // Each name is sent inside FULLNAME of an otherwise valid name reply. A 20-digit number
        // fits no code, and like "12345" it is expected to give GetErrMsg(0).
        Start(svc, {QStringLiteral("--reply"), QStringLiteral("<USER><FULLNAME>%1</FULLNAME></USER>").arg(QString::fromUtf8(n.name))});
        const NameCheck check = CheckName(QStringLiteral("anna"), QStringLiteral("pässwörd"), 6);
        EXPECT_EQ(check.fullName, n.fullName) << n.name;
        EXPECT_EQ(check.failure, n.failure) << n.name;
    }
}

TEST_F(ClientTest, CheckVersionReportsAndRemembersEachOutcome)
{
    const QString today = QString::number(DateToLong(QDate::currentDate()));
    // "(none)" as the default tells a key that was never written apart from an empty one.
    auto updates = [](const char *key) {
        return registry::GetSetting(SettingsApp, QStringLiteral("updates"), QString::fromLatin1(key), QStringLiteral("(none)"));
    };
    {
        // The service knows the running version.
        QByteArray same = TestData;
        // Putting the running version into the service's data makes CheckVersion report "-1" and
        // show text 1001. The date is stored, but versionNew is not written.
        same.replace("\"2.3.4\"", "\"" + VersionText().toLatin1() + "\"");
        ServiceProcess svc;
        Start(svc, {QStringLiteral("--data"), testsvc::WriteDataFile(same)});
        EXPECT_EQ(CheckVersion(), QStringLiteral("-1"));
        EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(1001, true));
        EXPECT_EQ(updates("DateCheckedforUpdates"), today);
        EXPECT_EQ(updates("versionNew"), QStringLiteral("(none)"));
    }
    registry::DeleteSetting(SettingsApp, QStringLiteral("updates"));
    ServiceProcess svc;
    Start(svc);
    // A version other than the running one is returned as its text and stored with today's date.
    EXPECT_EQ(CheckVersion(), QStringLiteral("2.3.4"));
    EXPECT_EQ(updates("versionNew"), QStringLiteral("2.3.4"));
    EXPECT_EQ(updates("DateCheckedforUpdates"), today);

    registry::DeleteSetting(SettingsApp, QStringLiteral("updates"));
    PasswordURL = QStringLiteral("wrong");
    // A failure comes back as "#" followed by its message. Here the wrong password gives "#" and
    // GetErrMsg(2), and nothing is stored. A refused port gives text 1411, and a 404 page text
    // 1413.
    EXPECT_EQ(CheckVersion(), QStringLiteral("#") + modHttp::GetErrMsg(2));
    EXPECT_EQ(updates("DateCheckedforUpdates"), QStringLiteral("(none)")) << "only an answer without error is remembered";
    EXPECT_EQ(updates("versionNew"), QStringLiteral("(none)"));

    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QStringLiteral("https://127.0.0.1:%1").arg(testsvc::ClosedPort()).toLocal8Bit());
    EXPECT_EQ(CheckVersion(), QStringLiteral("#") + GetLangString(1411));
    EXPECT_EQ(updates("DateCheckedforUpdates"), QStringLiteral("(none)"));

    ServiceProcess page;
    Start(page, {QStringLiteral("--error-page"), QStringLiteral("404")});
    EXPECT_EQ(CheckVersion(), QStringLiteral("#") + GetLangString(1413));
    EXPECT_EQ(updates("versionNew"), QStringLiteral("(none)"));
}

TEST_F(ClientTest, CheckVersionAnswersOnlyAReplyThatNamesAVersion)
{
    auto updates = [](const char *key) {
        return registry::GetSetting(SettingsApp, QStringLiteral("updates"), QString::fromLatin1(key), QStringLiteral("(none)"));
    };
    for (const ReplyCase &c : ReplyCases()) {
        for (const auto &[what, options] : Sendings(c)) {
            SCOPED_TRACE(what);
            // Settings and status line are cleared for each sending, so a version stored or text
            // 1001 shown by an earlier case cannot make this one pass.
            registry::DeleteSetting(SettingsApp, QStringLiteral("updates"));
            m_main->lblMsg->SetCaption(QString());
            ServiceProcess svc;
            Start(svc, options);
            const QString result = CheckVersion();
            if (c.toVersion == 0) {
                EXPECT_EQ(result, QStringLiteral("2.3.4"));
                EXPECT_EQ(updates("versionNew"), QStringLiteral("2.3.4"));
                continue;
            }
            // Neither a new version nor the latest one, and nothing remembered of it.
            EXPECT_EQ(result, QStringLiteral("#") + GetLangString(c.toVersion));
            // A failed check must not show the status text of an up-to-date version.
            EXPECT_NE(Status(), QStringLiteral(" ") + GetLangString(1001, true));
            EXPECT_EQ(updates("versionNew"), QStringLiteral("(none)"));
            EXPECT_EQ(updates("DateCheckedforUpdates"), QStringLiteral("(none)"));
        }
    }
}
