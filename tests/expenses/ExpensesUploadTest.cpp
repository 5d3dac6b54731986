// The upload of one expense against the reference service on loopback HTTPS: the bytes on the
// wire in the four languages' number forms, the send state and picture that each kind of reply
// leaves in the database and the grid, the save that sends at once, and a row that is never
// sent twice.
#include "tests/expenses/ExpensesFixture.h"

#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "resources/Pictures.h"
#include "tests/service/ServiceProcess.h"
#include "tests/support/SendStates.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace modMain;
using exptest::ExpensesTest;
using frametest::SamePicture;
using testsvc::ServiceProcess;
using E = frmDailyExp;

namespace {

constexpr int kDay = 20240315;

const char TestData[] = R"({
  "version": "1.0.0",
  "accounts": [
    { "username": "anna", "password": "secret", "fullname": "Anna",
      "categories": [ { "id": 100, "name": "Work" } ],
      "expenseCategories": [ { "id": 3, "name": "Fuel" }, { "id": 4, "name": "Meals" } ],
      "projects": [ { "id": 1, "name": "Alpha", "expenses": true,
                      "tasks": [ { "id": 10, "name": "Design", "categories": [100], "expenses": true } ] } ] }
  ]
})";

class ExpensesUpload : public ExpensesTest {
protected:
    void SetUp() override
    {
        ExpensesTest::SetUp();
        TimeOut = 15;
        ServerLoggedIn = false;
        UserNameURL = QStringLiteral("anna");
        PasswordURL = QStringLiteral("secret");
        frmMain::Get()->lblMsg->SetCaption(QString());
    }
    void TearDown() override
    {
        ExpensesTest::TearDown();
        testenv::UnsetEnv("TARV_CA_FILE");
        testenv::PutEnv("TARV_SERVICE_ENDPOINT", "http://127.0.0.1:9");
    }

    void Start(ServiceProcess &svc, QStringList options = {})
    {
        options << QStringLiteral("--data") << testsvc::WriteDataFile(TestData);
        ASSERT_TRUE(svc.start(options)) << svc.output().toStdString();
        svc.pointProgramHere();
    }

    // The body of the last add-expense request the service saw, without its time stamp.
    static QString LastExpenseBody(const ServiceProcess &svc, int *count = nullptr)
    {
        QString body;
        int n = 0;
        for (const QJsonObject &r : svc.requests())
            if (r.value(QStringLiteral("body")).toString().startsWith(QStringLiteral("action=addExpense"))) {
                body = r.value(QStringLiteral("body")).toString();
                ++n;
            }
        if (count)
            *count = n;
        static const QRegularExpression stamp(QStringLiteral("&tstmp=\\d{6}$"));
        EXPECT_TRUE(body.isEmpty() || stamp.match(body).hasMatch()) << body.toStdString();
        return body.remove(stamp);
    }

    static QString Status() { return frmMain::Get()->lblMsg->Caption(); }
    // Synch > Synchronize Day as a person chooses it; the number of expenses that reached the
    // service.
    static int SendTheDay(frmDailyExp *w, const ServiceProcess &svc);
    static int StoredState(double id)
    {
        return Scalar(QStringLiteral("SELECT cChk FROM tblDailyExp WHERE cID = ?"), {id}).toInt();
    }
};

QString Cell(frmDailyExp *w, int row, int col)
{
    return w->lstLog->TextMatrix(row, col);
}

void ShowDay(frmDailyExp *w, int32_t dayKey)
{
    w->cmbDays->SetListIndex(FindComboData(dayKey, w->cmbDays));
}

} // namespace

TEST_F(ExpensesUpload, TheRequestCarriesTheStoredExpenseInEveryLanguage)
{
    ServiceProcess svc;
    Start(svc);
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *stored;
        const char *sent;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "1234.50", "1234.50"},
        {QLocale::Greek, QLocale::Greece, "1234.50", "1234.50"},
        {QLocale::French, QLocale::France, "0.50", "0.50"},
        {QLocale::German, QLocale::Germany, "12.00", "12.00"},
    };
    double id = 1;
    for (const auto &c : cases) {
        InitSeparators(QLocale(c.language, c.territory));
        // 10:00:29 goes as 1000, the comment as UTF-8 bytes, the code Null as nothing; the
        // project comes from the task (the row's own project is 2).
        AddExpense(id, kDay, 0, QStringLiteral("Café 'Le Pont' & Co"), QString::fromUtf8(c.stored), QVariant(),
                   QStringLiteral("a&b é"), 36029, 10, 2, 3);
        frmDailyExp *w = Open();
        ShowDay(w, kDay);
        const int row = w->lstLog->Rows() - 1;
        ASSERT_EQ(RowOf(w, row).id, id);
        w->SynchExpLog(row);
        EXPECT_EQ(LastExpenseBody(svc),
                  QStringLiteral("action=addExpense&cmt=a%26b+%C3%A9&prj=1&task=10&ec=3&amount=") +
                      QString::fromLatin1(c.sent) +
                      QStringLiteral("&charge=202403151000&payee=Caf%C3%A9+%27Le+Pont%27+%26+Co&code="
                                     "&username=anna&password=secret"))
            << c.stored;
        // Accepted: state 1 in the database and the grid, the accepted picture, status 290.
        EXPECT_EQ(StoredState(id), 1);
        EXPECT_EQ(RowOf(w, row).chk, 1);
        EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(row, E::colPic), res::Picture(QStringLiteral("CHECK"))));
        EXPECT_EQ(w->lstLog->CellBackColorAt(row, E::colPayee), 0xE0E0E0);
        EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(290, true));
        frmDailyExp::Unload();
        ++id;
    }
    // What the service accepted, as it logged it.
    const QList<QJsonObject> received = svc.received();
    ASSERT_EQ(received.size(), 4);
    const QJsonObject params = received[1].value(QStringLiteral("params")).toObject();
    EXPECT_EQ(params.value(QStringLiteral("amount")).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(params.value(QStringLiteral("cmt")).toString(), QStringLiteral("a&b é"));
    EXPECT_EQ(params.value(QStringLiteral("code")).toString(), QString());
    EXPECT_EQ(params.value(QStringLiteral("payee")).toString(), QStringLiteral("Café 'Le Pont' & Co"));
}

TEST_F(ExpensesUpload, ACodeAndAPayeeAreSentEncoded)
{
    ServiceProcess svc;
    Start(svc);
    AddExpense(1, kDay, 0, QStringLiteral("Ταβέρνα"), QStringLiteral("3.00"), QStringLiteral("R 7/é"));
    frmDailyExp *w = Open();
    ShowDay(w, kDay);
    w->SynchExpLog(0);
    EXPECT_EQ(LastExpenseBody(svc),
              QStringLiteral("action=addExpense&cmt=&prj=1&task=10&ec=3&amount=3.00&charge=202403151000"
                             "&payee=%CE%A4%CE%B1%CE%B2%CE%AD%CF%81%CE%BD%CE%B1&code=R+7%2F%C3%A9"
                             "&username=anna&password=secret"));
    EXPECT_EQ(StoredState(1), 1);
}

TEST_F(ExpensesUpload, EachKindOfReplyLeavesItsState)
{
    const struct {
        const char *what;
        QStringList options;
        QString password;
        double task;        // 20 belongs to a project the service does not give this person
        int state;
        const char *picture;
    } cases[] = {
        {"accepted", {}, QStringLiteral("secret"), 10, 1, "CHECK"},
        {"wrong password (code 2)", {}, QStringLiteral("wrong"), 10, 2, "RESEND"},
        {"project not assigned (code 5)", {}, QStringLiteral("secret"), 20, 3, "QUEST"},
        {"404 page", {"--error-page", "404", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
        {"500 page", {"--error-page", "500", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
        {"servlet 404 page", {"--error-page", "servlet-404", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
        {"bytes that are no reply", {"--garbage", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
        {"a cut-off reply", {"--truncate", "10", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
        {"an error in small letters (code 7)", {"--reply", "<error> <code>7</code></error>", "--only", "addExpense"}, QStringLiteral("secret"), 10, 3, "QUEST"},
        {"an error without a code", {"--reply", "<ERROR><DESC>x</DESC></ERROR>", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
        {"time-out", {"--delay-ms", "3000", "--only", "addExpense"}, QStringLiteral("secret"), 10, 2, "RESEND"},
    };
    double id = 1;
    for (const auto &c : cases) {
        ServiceProcess svc;
        Start(svc, c.options);
        TimeOut = 1;
        ServerLoggedIn = false;
        PasswordURL = c.password;
        AddExpense(id, kDay, 0, QStringLiteral("Shop"), QStringLiteral("2.00"), QVariant(), QString(), 36000, c.task,
                   c.task == 20 ? 2 : 1);
        frmDailyExp *w = Open();
        ShowDay(w, kDay);
        const int row = w->lstLog->Rows() - 1;
        w->SynchExpLog(row);
        EXPECT_EQ(StoredState(id), c.state) << c.what;
        EXPECT_EQ(RowOf(w, row).chk, c.state) << c.what;
        EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(row, E::colPic), res::Picture(QString::fromLatin1(c.picture))))
            << c.what;
        EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(c.state == 1 ? 290 : 291, true)) << c.what;
        frmDailyExp::Unload();
        ++id;
    }
}

TEST_F(ExpensesUpload, NoServiceLeavesTheRowToBeSentAgain)
{
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", QByteArray("https://127.0.0.1:") + QByteArray::number(testsvc::ClosedPort()));
    AddExpense(1, kDay, 3);
    frmDailyExp *w = Open();
    ShowDay(w, kDay);
    w->SynchExpLog(0);
    EXPECT_EQ(StoredState(1), 2);
    EXPECT_EQ(RowOf(w, 0).chk, 2);
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(291, true));
}

TEST_F(ExpensesUpload, ASentRowIsNeverSentTwiceAndARowWithoutIdNotAtAll)
{
    ServiceProcess svc;
    Start(svc);
    AddExpense(1, kDay, 0);
    frmDailyExp *w = Open();
    ShowDay(w, kDay);
    // The bulk upload sent it meanwhile; the grid still shows it unsent.
    DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = 1 WHERE cID = 1"));
    ASSERT_EQ(RowOf(w, 0).chk, 0);
    w->SynchExpLog(0);
    int sent = 0;
    LastExpenseBody(svc, &sent);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(RowOf(w, 0).chk, 1);
    EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(0, E::colPic), res::Picture(QStringLiteral("CHECK"))));
    // And a sent row is read-only: its edit is refused and the stored row stays.
    w->lstLog->SetRow(0);
    w->lstLog_Click();
    EXPECT_FALSE(w->txtAmount->isEnabled());

    // A new row has nothing stored to send.
    w->AddNewExp();
    const int row = w->lstLog->Row();
    w->SynchExpLog(row);
    LastExpenseBody(svc, &sent);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(289, true) + QStringLiteral(" ") + QString::number(row) +
                            QStringLiteral("..."));
}

TEST_F(ExpensesUpload, OnlyASaveThatWroteTheRowSendsItAtOnce)
{
    ServiceProcess svc;
    Start(svc);
    testenv::PutEnv("TARV_ONLINE", "1");
    AutoSynch = 1;
    frmDailyExp *w = Open();
    Fill(w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QStringLiteral("4.20"), QString(), QStringLiteral("x"));
    w->btnSave_Click();
    int sent = 0;
    EXPECT_TRUE(LastExpenseBody(svc, &sent).contains(QStringLiteral("&amount=4.20&")));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(StoredState(1), 1);
    ASSERT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(RowOf(w, 0).chk, 1);

    // With automatic sending off, a saved row stays unsent.
    AutoSynch = 0;
    w->AddNewExp();
    Fill(w, QStringLiteral("Kiosk"), QStringLiteral("Design"), 0, QStringLiteral("2.00"));
    w->btnSave_Click();
    EXPECT_EQ(StoredState(2), 0);
    LastExpenseBody(svc, &sent);
    EXPECT_EQ(sent, 1);

    // A save that fails sends nothing.
    AutoSynch = 1;
    w->AddNewExp();
    Fill(w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QStringLiteral("1.00"));
    DB->Close();
    frametest::BoxWatcher boxes;
    w->btnSave_Click();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    LastExpenseBody(svc, &sent);
    EXPECT_EQ(sent, 1);
    testenv::PutEnv("TARV_ONLINE", "0");
}

namespace {

// Keys as the keyboard sends them into a box.
void TypeInto(QWidget *target, const QString &keys)
{
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Opens and closes the Synch menu as a person does before choosing an entry: its entries
// take their states on opening (a request under way disables them until then).
void OpenSynchMenu(frmDailyExp *w)
{
    w->mnuSynch->popup(QPoint(0, 0));
    QApplication::processEvents();
    w->mnuSynch->hide();
}

int ExpensesUpload::SendTheDay(frmDailyExp *w, const ServiceProcess &svc)
{
    int before = 0;
    LastExpenseBody(svc, &before);
    OpenSynchMenu(w);
    EXPECT_TRUE(w->mnuSynch_Day->isEnabled());
    w->mnuSynch_Day->trigger();
    int after = 0;
    LastExpenseBody(svc, &after);
    return after - before;
}

} // namespace

// What a person types into the amount box, what the box shows once left, what is stored and
// what the service receives, in each language's number form: stored and sent in the one stored
// form.
TEST_F(ExpensesUpload, TypedAmountsAreStoredInOneFormAndSentAsStored)
{
    ServiceProcess svc;
    Start(svc);
    IsConnected = true;
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *typed;
        const char *box;
        const char *sent;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "1,234.5", "1,234.50", "1234.50"},
        {QLocale::English, QLocale::UnitedStates, ".5", "0.50", "0.50"},
        {QLocale::English, QLocale::UnitedStates, "12x", "12.00", "12.00"},
        {QLocale::Greek, QLocale::Greece, "1.234,5", "1.234,50", "1234.50"},
        {QLocale::Greek, QLocale::Greece, "0,75", "0,75", "0.75"},
        {QLocale::French, QLocale::France, "1.000.000,1", "1.000.000,10", "1000000.10"},
        {QLocale::French, QLocale::France, ",5", "0,50", "0.50"},
        {QLocale::German, QLocale::Germany, "12", "12,00", "12.00"},
        {QLocale::German, QLocale::Germany, "2.000", "2.000,00", "2000.00"},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        InitSeparators(QLocale(c.language, c.territory));
        frmDailyExp *w = Open();
        // Today shows the rows of the cases before, all sent: the new expense gets a row of its own.
        if (w->lstLog->Row() < 0 || RowOf(w, w->lstLog->Row()).id)
            w->btnAdd->click();
        ASSERT_TRUE(w->txtAmount->isEnabled());
        // No message on the way: every amount typed is one of its locale.
        frametest::BoxWatcher boxes;
        Fill(w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QString());
        w->txtAmount->clear();
        TypeInto(w->txtAmount, QString::fromLatin1(c.typed));
        w->txtAmount_LostFocus();
        EXPECT_EQ(w->txtAmount->text(), QString::fromUtf8(c.box));
        w->btnSave->click();
        EXPECT_TRUE(boxes.Boxes().empty());
        ++id;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = ?"), {id}).toString(),
                  QString::fromLatin1(c.sent));
        // Sent from the Synch menu, the row selected.
        const int row = w->lstLog->Rows() - 1;
        w->lstLog->SetRow(row);
        w->lstLog_Click();
        w->mnuSynch->popup(QPoint(0, 0));
        QApplication::processEvents();
        w->mnuSynch->hide();
        ASSERT_TRUE(w->mnuSynch_Item->isEnabled());
        w->mnuSynch_Item->trigger();
        EXPECT_TRUE(LastExpenseBody(svc).contains(QStringLiteral("&amount=") + QString::fromLatin1(c.sent) + u'&'))
            << LastExpenseBody(svc).toStdString();
        EXPECT_EQ(StoredState(id), 1);
        frmDailyExp::Unload();
    }
    IsConnected = false;
}

// The day goes from the Synch menu: every saved row not accepted yet, the new and the edited
// ones staying; the count on the status line; nothing to send says so.
TEST_F(ExpensesUpload, TheDayIsSentFromTheSynchMenu)
{
    ServiceProcess svc;
    Start(svc);
    IsConnected = true;
    AddExpense(1, kDay, 0, QStringLiteral("New"));
    AddExpense(2, kDay, 1, QStringLiteral("Accepted"));
    AddExpense(3, kDay, 2, QStringLiteral("Resend"));
    AddExpense(4, kDay, 3, QStringLiteral("Rejected"));
    AddExpense(5, kDay, 0, QStringLiteral("Edited"));
    frmDailyExp *w = Open();
    ShowDay(w, kDay);
    ASSERT_EQ(w->lstLog->Rows(), 5);
    w->lstLog->SetRow(4);
    w->lstLog_Click();
    w->txtPayee->setText(QStringLiteral("Edited again"));
    w->btnAdd->click();
    ASSERT_EQ(w->lstLog->Rows(), 6);

    OpenSynchMenu(w);
    ASSERT_TRUE(w->mnuSynch_Day->isEnabled());
    w->mnuSynch_Day->trigger();
    int sent = 0;
    LastExpenseBody(svc, &sent);
    EXPECT_EQ(sent, 3);
    for (double id : {1.0, 2.0, 3.0, 4.0})
        EXPECT_EQ(StoredState(id), 1) << id;
    EXPECT_EQ(StoredState(5), 0);
    // The edited row is told as left out for its save.
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(331, true) + QStringLiteral(" 3. ") +
                            GetLangString(1991, true) + QStringLiteral(" 1"));
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(r, E::colPic), res::Picture(QStringLiteral("CHECK")))) << r;
    // The edit is kept in the grid, unsent.
    EXPECT_EQ(Cell(w, 4, E::colPayee), QStringLiteral("Edited again"));

    // Saved, the edited row goes too; then there is nothing left.
    w->lstLog->SetRow(4);
    w->lstLog_Click();
    w->btnSave->click();
    OpenSynchMenu(w);
    w->mnuSynch_Day->trigger();
    LastExpenseBody(svc, &sent);
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(331, true) + QStringLiteral(" 1"));
    OpenSynchMenu(w);
    w->mnuSynch_Day->trigger();
    EXPECT_EQ(Status(), QStringLiteral(" ") + GetLangString(330, true));
    IsConnected = false;
}

// A row whose edits are not saved stays out of the day's send (it would go as stored, not as
// the person sees it): the status line counts those rows and asks for their save, beside the
// count of the expenses sent and of those the service refused; there is nothing to send only
// when no row was sent or left out.
TEST_F(ExpensesUpload, TheDaySendTellsTheRowsLeftForTheirSave)
{
    ServiceProcess svc;
    Start(svc);
    IsConnected = true;
    const QString sent = QStringLiteral(" ") + GetLangString(331, true);
    const struct {
        const char *what;
        std::vector<int> states;     // the day's stored expenses by send state, one row each
        std::vector<int> edited;     // the rows given a memo and not saved; the last stays open
        std::vector<int> refused;    // the rows on a project the service does not give this person
        int sentCount;
        QString status;
    } cases[] = {
        {"one edited row alone", {0}, {0}, {}, 0, QStringLiteral(" ") + GetLangString(1991, true) + QStringLiteral(" 1")},
        {"an edited row and a saved one", {0, 0}, {0}, {}, 1,
         sent + QStringLiteral(" 1. ") + GetLangString(1991, true) + QStringLiteral(" 1")},
        {"two edited rows", {0, 2}, {0, 1}, {}, 0, QStringLiteral(" ") + GetLangString(1991, true) + QStringLiteral(" 2")},
        {"an accepted row only", {1}, {}, {}, 0, QStringLiteral(" ") + GetLangString(330, true)},
        {"a refused row beside an accepted one", {0, 2}, {}, {1}, 2,
         sent + QStringLiteral(" 2. ") + GetLangString(1988, true) + QStringLiteral(" 1")},
        {"two refused rows and an edited one", {3, 0, 0}, {2}, {0, 1}, 2,
         sent + QStringLiteral(" 2. ") + GetLangString(1988, true) + QStringLiteral(" 2. ") + GetLangString(1991, true)
             + QStringLiteral(" 1")},
    };
    double id = 0;
    int day = kDay;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++day;
        const double firstId = id + 1;
        const auto refused = [&](int r) { return std::find(c.refused.begin(), c.refused.end(), r) != c.refused.end(); };
        for (int r = 0; r < int(c.states.size()); ++r) {
            ++id;
            AddExpense(id, day, c.states[size_t(r)], QStringLiteral("Row ") + QString::number(id), QStringLiteral("1.00"),
                       QVariant(), QString(), 36000 + r, refused(r) ? 20 : 10, refused(r) ? 2 : 1);
        }
        frmDailyExp *w = Open();
        ShowDay(w, day);
        ASSERT_EQ(w->lstLog->Rows(), int(c.states.size()));
        for (int r : c.edited) {
            w->lstLog->SetRow(r);
            w->lstLog_Click();
            w->txtComments->setPlainText(QStringLiteral("memo ") + QString::number(r));
            ASSERT_EQ(RowOf(w, r).mark, ExpenseDayModel::Mark::Unsaved);
        }
        const qsizetype requestsBefore = svc.requests().size();
        EXPECT_EQ(SendTheDay(w, svc), c.sentCount);
        if (c.sentCount == 0) {
            EXPECT_EQ(svc.requests().size(), requestsBefore);
        }
        EXPECT_EQ(Status(), c.status);
        for (int r = 0; r < int(c.states.size()); ++r) {
            const bool edited = std::find(c.edited.begin(), c.edited.end(), r) != c.edited.end();
            // The edited rows stay as stored, unsent, their edits kept; the others went, and
            // the service refused those on a project it does not give.
            const int state = edited || c.states[size_t(r)] == 1 ? c.states[size_t(r)] : refused(r) ? 3 : 1;
            EXPECT_EQ(StoredState(firstId + r), state) << r;
            EXPECT_EQ(RowOf(w, r).chk, state) << r;
            if (edited) {
                EXPECT_EQ(RowOf(w, r).mark, ExpenseDayModel::Mark::Unsaved) << r;
                EXPECT_EQ(RowOf(w, r).comment, QStringLiteral("memo ") + QString::number(r)) << r;
            }
        }
        if (!c.edited.empty()) {
            EXPECT_EQ(w->OpenRow(), c.edited.back());
            EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("memo ") + QString::number(c.edited.back()));
            EXPECT_TRUE(w->btnSave->isEnabled());
        }
        frmDailyExp::Unload();
    }
    IsConnected = false;
}

// A new row the person typed into has unsaved changes, as the close question counts them: the
// day's send leaves it out and tells it, and neither stores nor sends it. A new row that is still
// the offered prompt holds nothing and is not told.
TEST_F(ExpensesUpload, TheDaySendTellsANewRowTypedIntoAsUnsaved)
{
    ServiceProcess svc;
    Start(svc);
    IsConnected = true;
    const QString sent = QStringLiteral(" ") + GetLangString(331, true) + QStringLiteral(" 1");
    const QString unsaved = GetLangString(1991, true) + QStringLiteral(" 1");
    const struct {
        const char *what;
        bool besideASavedRow;
        std::function<void(frmDailyExp *)> type;
        int changed;
        QString status;
    } cases[] = {
        {"a payee, alone", false, [](frmDailyExp *w) { w->txtPayee->setText(QStringLiteral("Cab Co")); }, 1,
         QStringLiteral(" ") + unsaved},
        {"a category, alone", false, [](frmDailyExp *w) { w->cmbExpCat->SetListIndex(0); }, 1,
         QStringLiteral(" ") + unsaved},
        {"an amount beside a saved row", true, [](frmDailyExp *w) { w->txtAmount->setText(QStringLiteral("12")); }, 1,
         sent + QStringLiteral(". ") + unsaved},
        {"the prompt alone", false, {}, 0, QStringLiteral(" ") + GetLangString(330, true)},
        {"the prompt beside a saved row", true, {}, 0, sent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DB->Execute(QStringLiteral("DELETE FROM tblDailyExp"));
        if (c.besideASavedRow)
            AddExpense(1, Today());
        frmDailyExp *w = Open();
        // Today without expenses offers its new row at once; beside one, New adds it.
        if (c.besideASavedRow)
            w->btnAdd_Click();
        const int newRow = w->lstLog->Rows() - 1;
        ASSERT_FALSE(RowOf(w, newRow).id.has_value());
        ASSERT_EQ(w->OpenRow(), newRow);
        if (c.type)
            c.type(w);
        EXPECT_EQ(w->CheckChanged(), c.changed);
        EXPECT_EQ(SendTheDay(w, svc), c.besideASavedRow ? 1 : 0);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), c.besideASavedRow ? 1 : 0)
            << "the new row is not saved by the send";
        ASSERT_EQ(w->lstLog->Rows(), newRow + 1);
        EXPECT_EQ(RowOf(w, newRow).HasUnsavedEdits(), c.changed == 1);
        frmDailyExp::Unload();
    }
    IsConnected = false;
}
