// The sign-in window against the reference service on loopback: the checks made before
// anything is sent, the service's answers (pages, unreadable bytes and replies of other
// requests among them), OK only for the boxes as the last check accepted them, the profile
// made on confirmation, and the names shown as they are written.
#include "base/CCrypto.h"
#include "ui/FMessage.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "options_help/frmHlp.h"
#include "platform/dao/dao.h"
#include "platform/forms/Tag.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "recorder/frmStart.h"
#include "store/modDBchr.h"
#include "tests/service/ServiceProcess.h"
#include "tests/support/BoxWatcher.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace modMain;

namespace {

int g_ends = 0;
void RecordEnd() { ++g_ends; }

// The accounts the service knows in these tests.
const char *const kAccounts = R"json({
  "version": "1.0.0",
  "accounts": [
    { "username": "sean", "password": "Gr33n-Fields", "fullname": "Seán O'Neill (Dublin office)" },
    { "username": "eleni", "password": "pass word", "fullname": "Eléni Papadáki" },
    { "username": "office", "password": "o", "fullname": "(Dublin office)" }
  ]
})json";

using testenv::BoxWatcher;

// The texts of the boxes the watcher closed; the box shows the table's line breaks as plain ones.
QStringList Texts(const BoxWatcher &watcher)
{
    QStringList out;
    for (const BoxWatcher::Box &b : watcher.boxes)
        out << QString(b.text).remove(QLatin1Char('\r'));
    return out;
}

// A string as the message box shows it.
QString Boxed(int16_t id)
{
    return GetLangString(id).remove(QLatin1Char('\r'));
}

class LoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        svc = new testsvc::ServiceProcess;
        data = testenv::MakeTempDir(QStringLiteral("accounts")) + QStringLiteral("/accounts.json");
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kAccounts);
        f.close();
        ASSERT_TRUE(svc->start({QStringLiteral("--data"), data})) << svc->output().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete svc;
        svc = nullptr;
    }

    void SetUp() override
    {
        testenv::PutEnv("TARV_NO_PAUSES", "1");
        testenv::PutEnv("TARV_ONLINE", "0");
        testenv::PutEnv("TARV_SERVICE_ENDPOINT", svc->baseUrl().toUtf8());
        testenv::PutEnv("TARV_CA_FILE", QFile::encodeName(svc->caFile()));
        m_dir = testenv::MakeTempDir(QStringLiteral("prog"));
        testenv::PutEnv("TARV_PROGRAM_DIR", m_dir.toLocal8Bit());
        LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv"));
        LangID = 0;
        PCUserName.clear();
        UserFullName.clear();
        StoredUserName.clear();
        StoredPassword.clear();
        CurrentUserID = -1;
        ServerLoggedIn = false;
        TimeOut = 15;
        ASSERT_EQ(modDBchr::CreateDB(m_dir + QStringLiteral("/Tarv.crn")), 0);

        g_ends = 0;
        frmLogin::EndProgram = &RecordEnd;
        frmMain::Get();
        // As start-up leaves the window for a new person.
        login = frmLogin::Get();
        login->show();
        login->LeaveEndsProgram();
        login->btn[0]->setEnabled(false);
        login->txtPCUserName->setText(QStringLiteral("maria"));
        m_requestsBefore = svc->requests().size();
    }
    void TearDown() override
    {
        frmLogin::Unload();
        frmHlp::Unload();
        frmStart::Unload();
        frmMain::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (DB)
            DB->Close();
        DB.reset();
    }

    void Fill(const QString &user, const QString &pass, const QString &retype)
    {
        login->txtUserName->setText(user);
        login->txtPassw->setText(pass);
        login->txtPasswR->setText(retype);
    }
    qsizetype NewRequests() const { return svc->requests().size() - m_requestsBefore; }
    QString Result(int i) const { return login->lblResult[i]->text(); }

    // Points the program at service.
    static void Use(const testsvc::ServiceProcess &service)
    {
        testenv::PutEnv("TARV_SERVICE_ENDPOINT", service.baseUrl().toUtf8());
        testenv::PutEnv("TARV_CA_FILE", QFile::encodeName(service.caFile()));
    }
    // What a sign-in leaves when it made no profile.
    void ExpectNoProfile()
    {
        EXPECT_EQ(CurrentUserID, -1);
        EXPECT_EQ(frmLogin::Peek(), login);
        EXPECT_EQ(frmStart::Peek(), nullptr);
        EXPECT_TRUE(registry::GetSetting(SettingsApp, "user", "pcuser", QString()).isEmpty());
        std::unique_ptr<dao::Recordset> rs = DB->OpenRecordset(QStringLiteral("SELECT * FROM tblUsers"));
        EXPECT_EQ(rs->RecordCount(), 0);
        rs->Close();
        EXPECT_EQ(g_ends, 0);
    }

    static inline testsvc::ServiceProcess *svc = nullptr;
    static inline QString data;   // the accounts file of the service
    frmLogin *login = nullptr;
    QString m_dir;
    qsizetype m_requestsBefore = 0;
};

} // namespace

TEST_F(LoginTest, IncompleteOrDifferingPasswordsAreRefusedWithoutAskingTheService)
{
    struct Case { const char *user, *pass, *retype; int16_t id; bool focusRetype; };
    const Case cases[] = {
        {"", "Gr33n-Fields", "Gr33n-Fields", 621, false},
        {"sean", "", "Gr33n-Fields", 621, false},
        {"sean", "Gr33n-Fields", "", 622, true},
        {"sean", "Gr33n-Fields", "gr33n-fields", 623, false},   // case counts
        {"sean", "Gr33n-Fields", "Gr33n-Fields ", 623, false},
    };
    for (const Case &c : cases) {
        login->lblResult[1]->setText(QStringLiteral("old"));
        login->txtUserName->setFocus();
        Fill(QString::fromUtf8(c.user), QString::fromUtf8(c.pass), QString::fromUtf8(c.retype));
        BoxWatcher boxes;
        login->btnLogin_Click();
        EXPECT_EQ(Texts(boxes), QStringList{Boxed(c.id)}) << c.user << "/" << c.pass << "/" << c.retype;
        EXPECT_TRUE(Result(1).isEmpty());
        EXPECT_FALSE(login->btn[0]->isEnabled());
        if (c.focusRetype) {
            EXPECT_TRUE(testenv::WaitFor([&] { return login->txtPasswR->hasFocus() || !QApplication::focusWidget(); }, 1000));
        }
    }
    EXPECT_EQ(NewRequests(), 0);
}

TEST_F(LoginTest, AWrongPasswordShowsTheCodesTextAndKeepsOKDisabled)
{
    Fill(QStringLiteral("sean"), QStringLiteral("wrong"), QStringLiteral("wrong"));
    BoxWatcher boxes;
    login->btnLogin_Click();
    EXPECT_TRUE(Texts(boxes).isEmpty());
    EXPECT_EQ(NewRequests(), 1);
    EXPECT_EQ(Result(1), modHttp::GetErrMsg(2));
    EXPECT_EQ(Result(2), GetLangString(625, true) + QStringLiteral(" maria ") + GetLangString(626, true));
    EXPECT_FALSE(login->btn[0]->isEnabled());

    // An unknown user is the service's code 1.
    Fill(QStringLiteral("nobody"), QStringLiteral("x"), QStringLiteral("x"));
    login->btnLogin_Click();
    EXPECT_EQ(Result(1), modHttp::GetErrMsg(1));
    EXPECT_FALSE(login->btn[0]->isEnabled());
}

TEST_F(LoginTest, NoAnswerFromTheServiceShowsTheTextOfCode100)
{
    // Nothing listens on the service's port once it is stopped.
    testsvc::ServiceProcess gone;
    ASSERT_TRUE(gone.start({QStringLiteral("--http")}));
    const QString url = gone.baseUrl();
    gone.stop();
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", url.toUtf8());
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    login->btnLogin_Click();
    EXPECT_EQ(Result(1), modHttp::GetErrMsg(100));
    EXPECT_FALSE(login->btn[0]->isEnabled());
}

TEST_F(LoginTest, WhileAnotherRequestIsUnderWayTheCheckWaitsAndTellsNoMissingReply)
{
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    // Another window's check with the service (the options' Verify, opened from the help)
    // shows its progress lines; the person clicks Authenticate in one of their turns.
    bool ran = false, off = false;
    QTimer::singleShot(0, login, [&] {
        ran = true;
        off = !login->btnLogin->isEnabled();
        login->btnLogin->click();
        login->btnLogin_Click();
    });
    const QString reply = modHttp::HttpRequest(QStringLiteral("action=name&username=sean&password=Gr33n-Fields"),
                                               modHttp::KindStatusLine, false, frmMain::Get()->ProgressDisplay());
    EXPECT_FALSE(reply.isEmpty());
    ASSERT_TRUE(ran);
    EXPECT_TRUE(off);
    EXPECT_EQ(Result(1), QString()) << "nothing was asked, so nothing is told";
    EXPECT_FALSE(login->btn[0]->isEnabled());
    EXPECT_EQ(NewRequests(), 1);

    // Once the other request is over, the check is there again and asks the service.
    ASSERT_TRUE(login->btnLogin->isEnabled());
    login->btnLogin->click();
    EXPECT_EQ(NewRequests(), 2);
    EXPECT_TRUE(login->btn[0]->isEnabled());
}

TEST_F(LoginTest, AGoodCheckShowsTheNameAndOKCreatesTheProfile)
{
    // The main window as a first start shows it: nothing starts with the desktop yet, and its
    // leave button ends the program.
    AutoStart = 0;
    frmMain::Peek()->ApplyLang();
    ASSERT_EQ(frmMain::Peek()->btn[4]->Caption(), GetLangString(24));
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    login->btnLogin_Click();
    // The part in parentheses and the space before it go.
    const QString name = QStringLiteral("Seán O'Neill");
    EXPECT_EQ(login->CheckedFullName(), name);
    EXPECT_EQ(Result(1), GetLangString(625, true) + QStringLiteral(" maria ") + GetLangString(628, true)
                             + QStringLiteral(" ") + name);
    EXPECT_EQ(Result(2), GetLangString(630, true));
    EXPECT_EQ(frmMain::Peek()->lblUser->text(), QStringLiteral(" ") + GetLangString(627) + QStringLiteral(" ") + name);
    ASSERT_TRUE(login->btn[0]->isEnabled());

    login->btn[0]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(g_ends, 0);
    EXPECT_EQ(CurrentUserID, 1);
    EXPECT_EQ(frmLogin::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiLogin]);
    ASSERT_NE(frmStart::Peek(), nullptr);
    EXPECT_TRUE(frmMain::Peek()->isVisible());

    // The row, with the credentials encrypted.
    std::unique_ptr<dao::Recordset> rs = DB->OpenRecordset(QStringLiteral("SELECT * FROM tblUsers"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0).toInt(), 1);
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("maria"));
    const QString storedUser = rs->Value(2).toString();
    const QString storedPass = rs->Value(3).toString();
    EXPECT_NE(storedUser, QStringLiteral("sean"));
    EXPECT_NE(storedPass, QStringLiteral("Gr33n-Fields"));
    EXPECT_EQ(Crypto->Decrypt(storedUser, CryptoPassPhrase, false, CCrypto::TypeRC2), QStringLiteral("sean"));
    EXPECT_EQ(Crypto->Decrypt(storedPass, CryptoPassPhrase, false, CCrypto::TypeRC2), QStringLiteral("Gr33n-Fields"));
    EXPECT_EQ(rs->Value(4).toString(), name);
    // The defaults of a new profile: the hot key Ctrl+F10.
    EXPECT_EQ(rs->Value(12).toString(), QStringLiteral("121"));
    EXPECT_EQ(rs->Value(13).toString(), QStringLiteral("2"));
    rs->Close();

    // The settings and the autostart entry.
    EXPECT_EQ(registry::GetSetting(SettingsApp, "user", "pcuser", QString()), QStringLiteral("maria"));
    EXPECT_EQ(registry::GetSetting(SettingsApp, "user", "fullname", QString()), name);
    EXPECT_EQ(registry::GetSetting(SettingsApp, "user", "user", QString()), storedUser);
    EXPECT_TRUE(QFile::exists(shell::AutostartEntryPath(QStringLiteral("Tarvelo Desktop"))));
    // The new profile starts with the desktop: the main window's leave button now minimises,
    // and says so.
    EXPECT_EQ(registry::GetSetting(SettingsApp, "tarv", "autostart", QString()), QStringLiteral("1"));
    EXPECT_EQ(frmMain::Peek()->btn[4]->Caption(), GetLangString(980));
    EXPECT_EQ(UserNameURL, QStringLiteral("sean"));
    EXPECT_EQ(PasswordURL, QStringLiteral("Gr33n%2DFields"));
}

TEST_F(LoginTest, AReplyWithoutParenthesesIsTakenWhole)
{
    Fill(QStringLiteral("eleni"), QStringLiteral("pass word"), QStringLiteral("pass word"));
    login->btnLogin_Click();
    EXPECT_EQ(login->CheckedFullName(), QStringLiteral("Eléni Papadáki"));
    EXPECT_TRUE(login->btn[0]->isEnabled());

    // A name that is nothing but a part in parentheses is kept whole: the profile never goes
    // without a name.
    Fill(QStringLiteral("office"), QStringLiteral("o"), QStringLiteral("o"));
    login->btnLogin_Click();
    EXPECT_EQ(login->CheckedFullName(), QStringLiteral("(Dublin office)"));
    ASSERT_TRUE(login->btn[0]->isEnabled());
    login->btn_Click(0);
    EXPECT_EQ(UserFullName, QStringLiteral("(Dublin office)"));
}

// The logon name and the full name the service sends show as they are written, never read as
// markup, in every line of the window and in the main window's name line.
TEST_F(LoginTest, NamesShowAsTheyAreWrittenNotAsMarkup)
{
    const QString logon = QStringLiteral("<i>maria</i>");
    // The service stores no name with markup; a service that sends one anyway.
    const QString name = QStringLiteral("Mallory <b>Boss</b> <img src=x>");
    testsvc::ServiceProcess marked;
    ASSERT_TRUE(marked.start({QStringLiteral("--data"), data, QStringLiteral("--only"), QStringLiteral("name"),
                              QStringLiteral("--reply"),
                              QStringLiteral("<USER><FULLNAME>%1</FULLNAME></USER>").arg(name)}))
        << marked.output().toStdString();
    login->txtPCUserName->setText(logon);
    forms::SetTag(login->lblInfo, QStringLiteral("1013"));
    login->ApplyLang();
    // As start-up tells an offline start in the message lines.
    login->ShowStep(GetLangString(1010) + QStringLiteral(", ") + logon + QStringLiteral(" ") + GetLangString(1012), logon);
    Use(marked);
    Fill(QStringLiteral("mallory"), QStringLiteral("m"), QStringLiteral("m"));
    login->btnLogin_Click();
    ASSERT_TRUE(login->btn[0]->isEnabled());
    EXPECT_EQ(Result(1), GetLangString(625, true) + QStringLiteral(" ") + logon + QStringLiteral(" ") + GetLangString(628, true)
                             + QStringLiteral(" ") + name);
    QList<QLabel *> labels = login->findChildren<QLabel *>();
    labels << frmMain::Peek()->lblUser;
    int named = 0;
    for (const QLabel *l : labels) {
        EXPECT_FALSE(testenv::ReadsMarkup(l)) << l->objectName().toStdString() << ": " << l->text().toStdString();
        named += l->text().contains(logon) || l->text().contains(name) ? 1 : 0;
    }
    EXPECT_EQ(named, 5) << "lblInfo, lblMsg, lblMsg1, lblResult_1 and lblUser";

    // The refusal names the logon name too.
    Use(*svc);
    Fill(QStringLiteral("mallory"), QStringLiteral("wrong"), QStringLiteral("wrong"));
    login->btnLogin_Click();
    EXPECT_TRUE(Result(2).contains(logon));
    EXPECT_FALSE(testenv::ReadsMarkup(login->lblResult[2]));
}

// OK holds only while the last check succeeded with the boxes as it checked them: a failed
// check or an edit of a box after a success turns it off, and OK then makes no profile (it
// would store the credentials of the failed check under the name of the earlier one).
TEST_F(LoginTest, OKHoldsOnlyForTheBoxesAsTheLastCheckAcceptedThem)
{
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    login->btnLogin_Click();
    ASSERT_TRUE(login->btn[0]->isEnabled());
    Fill(QStringLiteral("sean"), QStringLiteral("typo"), QStringLiteral("typo"));
    login->btnLogin_Click();
    EXPECT_EQ(Result(1), modHttp::GetErrMsg(2));
    EXPECT_FALSE(login->btn[0]->isEnabled()) << "a failed check turns OK off";
    login->btn_Click(0);
    ExpectNoProfile();

    // An edit of any of the four boxes after a success, even back to what was checked.
    for (QLineEdit *box : {login->txtPCUserName, login->txtUserName, login->txtPassw, login->txtPasswR}) {
        SCOPED_TRACE(box->objectName().toStdString());
        Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
        login->btnLogin_Click();
        ASSERT_TRUE(login->btn[0]->isEnabled());
        const QString checked = box->text();
        box->setText(checked + QStringLiteral("x"));
        EXPECT_FALSE(login->btn[0]->isEnabled());
        box->setText(checked);
        EXPECT_FALSE(login->btn[0]->isEnabled()) << "a new check is needed";
        login->btn_Click(0);
        ExpectNoProfile();
    }

    // A box changed while the service was asked: the answer holds for what was sent only.
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    bool edited = false;
    QTimer::singleShot(0, login, [&] {
        login->txtPCUserName->setText(QStringLiteral("someone.else"));
        edited = true;
    });
    login->btnLogin_Click();
    ASSERT_TRUE(edited);
    EXPECT_FALSE(login->btn[0]->isEnabled());

    // Checked again as they stand: OK makes the profile of what the service accepted.
    login->txtPCUserName->setText(QStringLiteral("maria"));
    login->btnLogin_Click();
    ASSERT_TRUE(login->btn[0]->isEnabled());
    login->btn_Click(0);
    EXPECT_EQ(CurrentUserID, 1);
    EXPECT_EQ(PCUserName, QStringLiteral("maria"));
    EXPECT_EQ(Crypto->Decrypt(StoredPassword, CryptoPassPhrase, false, CCrypto::TypeRC2), QStringLiteral("Gr33n-Fields"));
    EXPECT_EQ(PasswordURL, QStringLiteral("Gr33n%2DFields"));
}

// A reply that is no name reply holding a full name fails the check, whether or not one
// succeeded before: its text is told, OK is off and makes no profile.
TEST_F(LoginTest, APageOrAReplyOfAnotherKindFailsTheCheckAndMakesNoProfile)
{
    const struct {
        const char *what;
        QStringList options;
        int16_t told;
    } cases[] = {
        // A guest network's sign-in page, with status 200.
        {"a sign-in page", {QStringLiteral("--error-page"), QStringLiteral("portal")}, 1962},
        {"unreadable bytes", {QStringLiteral("--garbage")}, 1962},
        {"the version reply", {QStringLiteral("--reply"), QStringLiteral("<UPDATE><VERSION>1.0.0</VERSION></UPDATE>")}, 1967},
        {"a projects list",
         {QStringLiteral("--reply"),
          QStringLiteral("<PROJECTS><PROJECT><ID>1</ID><NAME>Open</NAME><EXPENSES>TRUE</EXPENSES></PROJECT></PROJECTS>")},
         1967},
        {"an empty full name", {QStringLiteral("--reply"), QStringLiteral("<USER><FULLNAME></FULLNAME></USER>")}, 1962},
        {"no full name", {QStringLiteral("--reply"), QStringLiteral("<USER></USER>")}, 1962},
    };
    const QString refused = GetLangString(625, true) + QStringLiteral(" maria ") + GetLangString(626, true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsvc::ServiceProcess wrong;
        ASSERT_TRUE(wrong.start(QStringList{QStringLiteral("--data"), data, QStringLiteral("--only"), QStringLiteral("name")}
                                + c.options))
            << wrong.output().toStdString();
        Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
        for (bool afterSuccess : {false, true}) {
            if (afterSuccess) {
                Use(*svc);
                login->btnLogin_Click();
                ASSERT_TRUE(login->btn[0]->isEnabled());
            }
            Use(wrong);
            BoxWatcher boxes;
            login->btnLogin_Click();
            EXPECT_TRUE(Texts(boxes).isEmpty());
            EXPECT_EQ(Result(1), GetLangString(c.told)) << afterSuccess;
            EXPECT_EQ(Result(2), refused);
            EXPECT_FALSE(login->btn[0]->isEnabled()) << afterSuccess;
            login->btn_Click(0);
            ExpectNoProfile();
        }
    }
}

TEST_F(LoginTest, AProfileThatCannotBeWrittenEndsTheProgramWithoutSavingTheSettings)
{
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    login->btnLogin_Click();
    ASSERT_TRUE(login->btn[0]->isEnabled());
    DB->Close();
    DB.reset();
    BoxWatcher boxes;
    login->btn_Click(0);
    EXPECT_EQ(Texts(boxes), QStringList{Boxed(620)});
    EXPECT_EQ(g_ends, 1);
    EXPECT_EQ(CurrentUserID, -1);
    EXPECT_TRUE(registry::GetSetting(SettingsApp, "user", "pcuser", QString()).isEmpty());
    EXPECT_EQ(frmStart::Peek(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LoginTest, LeavingWithoutAProfileEndsTheProgramButCloseOnlyUnloads)
{
    {
        BoxWatcher boxes;
        login->btn[1]->click();
        EXPECT_EQ(Texts(boxes), QStringList{Boxed(620)});
        EXPECT_EQ(g_ends, 1);
    }
    {
        // The close box leaves the same way.
        BoxWatcher boxes;
        login->close();
        EXPECT_EQ(Texts(boxes), QStringList{Boxed(620)});
        EXPECT_EQ(g_ends, 2);
        EXPECT_NE(frmLogin::Peek(), nullptr);
    }
    // Opened to add a user, the window closes by itself.
    login->btn[1]->setText(GetLangString(905));
    BoxWatcher boxes;
    login->btn[1]->click();
    EXPECT_TRUE(Texts(boxes).isEmpty());
    EXPECT_EQ(g_ends, 2);
    EXPECT_EQ(frmLogin::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiLogin]);
}

TEST_F(LoginTest, ChangingTheLanguageRecaptionsTheWindow)
{
    forms::SetTag(login->lblInfo, QStringLiteral("1013"));
    LangID = 2;
    login->ApplyLang();
    EXPECT_EQ(login->fruser->title(), GetLangString(602));
    EXPECT_EQ(login->frPCUser->title(), GetLangString(601));
    EXPECT_EQ(login->frInfo->title(), GetLangString(974));
    EXPECT_EQ(login->lbl[9]->text(), GetLangString(972));
    EXPECT_EQ(login->btnLogin->text(), GetLangString(973));
    // The buttons keep their words: the profile is added, and leaving ends the program.
    EXPECT_EQ(login->btn[0]->text(), GetLangString(901));
    EXPECT_EQ(login->btn[1]->text(), GetLangString(24));
    EXPECT_EQ(login->mnuHelp->title(), GetLangString(287));
    EXPECT_EQ(login->mnuHelp_AddUser->text(), GetLangString(603));
    EXPECT_EQ(login->lblInfo->text(),
              GetLangString(1010) + QStringLiteral(", maria ") + GetLangString(1013));
    EXPECT_TRUE(login->fruser->title().startsWith(QStringLiteral("Authentification")));

    // An empty string table changes nothing.
    const QString before = login->fruser->title();
    LangTableText.clear();
    LangID = 0;
    login->ApplyLang();
    EXPECT_EQ(login->fruser->title(), before);
    LangID = 0;
}

TEST_F(LoginTest, TheHelpEntryOpensThePageOfTheCurrentLanguage)
{
    // The help pages beside the program.
    for (int16_t lang : {int16_t(0), int16_t(2)})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARV_SOURCE_DIR "/data/hlp_Login_%1.htm").arg(lang),
                                m_dir + QStringLiteral("/hlp_Login_%1.htm").arg(lang)));
    for (int16_t lang : {int16_t(0), int16_t(2)}) {
        LangID = lang;
        login->mnuHelp_AddUser->trigger();
        frmHlp *hlp = frmHlp::Peek();
        ASSERT_NE(hlp, nullptr);
        EXPECT_TRUE(FormLoaded[fiHlp]);
        EXPECT_EQ(hlp->WBr->LocationPath(), m_dir + QStringLiteral("/hlp_Login_%1.htm").arg(lang));
        EXPECT_TRUE(hlp->isVisible());
        // The sign-in window stays where it was.
        EXPECT_EQ(frmLogin::Peek(), login);
        frmHlp::Unload();
    }
    LangID = 0;
}

// A profile is kept under the logon name: one that the database cannot keep (longer than its
// width, or empty) is refused with a message that says why, before anything is asked of the
// service and without OK. One that fits goes through, counted in characters as the database
// counts them.
TEST_F(LoginTest, ALogonNameNoProfileCanKeepIsRefusedBeforeTheServiceIsAsked)
{
    Fill(QStringLiteral("sean"), QStringLiteral("Gr33n-Fields"), QStringLiteral("Gr33n-Fields"));
    const struct {
        QString name;
        int length;
    } refused[] = {{QString(257, QChar(u'k')), 257}, {QString(), 0}};
    for (const auto &c : refused) {
        login->txtPCUserName->setText(c.name);
        BoxWatcher boxes;
        login->btnLogin_Click();
        const QString why = Boxed(1985).replace(QStringLiteral("%1"), QString::number(c.length))
                                .replace(QStringLiteral("%2"), QStringLiteral("256"));
        EXPECT_EQ(Texts(boxes), QStringList{why}) << c.length;
        EXPECT_FALSE(login->btn[0]->isEnabled());
        EXPECT_TRUE(Result(1).isEmpty());
    }
    EXPECT_EQ(NewRequests(), 0);

    // 256 characters beyond the first plane: 512 halves in the text, 256 for the database.
    const QString longest = QString::fromUtf8("\xF0\x9D\x92\x9C").repeated(256);
    login->txtPCUserName->setText(longest);
    BoxWatcher boxes;
    login->btnLogin_Click();
    EXPECT_TRUE(Texts(boxes).isEmpty());
    EXPECT_EQ(NewRequests(), 1);
    ASSERT_TRUE(login->btn[0]->isEnabled());
    login->btn[0]->click();
    EXPECT_EQ(g_ends, 0);
    ASSERT_EQ(CurrentUserID, 1);
    std::unique_ptr<dao::Recordset> rs = DB->OpenRecordset(QStringLiteral("SELECT cPCUserName FROM tblUsers"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0).toString(), longest);
}
