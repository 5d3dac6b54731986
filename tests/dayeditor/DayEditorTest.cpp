// The day editor that the daily log and the expenses window share, the same cases run over both
// windows: the row the editor shows takes every edit and the Delete command whatever row the
// grid highlights, a key that moves the row closes the editor; another day asks once before
// unsaved edits are dropped (No keeps them, Yes drops them); while a request is under way no day
// is deleted and no other day shown; the frame holds the open editors while rows are sent
// elsewhere and then has them read the stored send states, keeping the edits of the rows still
// open to edits; a window opened while a request is under way (the frame's hold, the day's
// download from a slow service) shows its day once it is over; a day from the calendar that the
// list already holds is listed once; after Save the editor shows the saved row as stored; and the
// task tree's arrow opens the tree at its first click after New.
#include "base/Amounts.h"
#include "base/CCrypto.h"
#include "base/RequestGuard.h"
#include "base/modMain.h"
#include "expenses/frmDailyExp.h"
#include "frame/frmMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Forms.h"
#include "resources/Pictures.h"
#include "store/modDBchr.h"
#include "tests/dayeditor/DaySuite.h"
#include "tests/mainwindow/FrameFixture.h"
#include "tests/service/ServiceProcess.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ReferenceBatch.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "timelog/DailyRules.h"
#include "timelog/frmDaily.h"
#include "ui/WindowHelpers.h"
#include "platform/registry/Registry.h"
#include "ui/frmCal.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace modMain;
using frametest::BoxText;
using frametest::BoxWatcher;

namespace {

// What differs between the two windows for these cases: how a row is stored and the ids of the
// window's own messages. What a row holds is read from the window's model.
struct DailyLog {
    using Window = frmDaily;
    static constexpr int16_t kSwitchDropOne = 1881;
    static constexpr int16_t kDroppedBySend = 1910;
    static constexpr const char *kTable = "tblDaily";
    // A shown column, and how the picture column shows the row's look.
    static constexpr int kShownCol = dailyrules::ColName;
    static constexpr int kPictureAlignment = forms::FlexGrid::AlignCenterCenter;
    static constexpr bool kPictureCellColoured = true;

    // What the editor shows of the open row.
    static QString Editor(const frmDaily *w)
    {
        return QStringList{w->txtStart->text(), w->txtEnd->text(), w->txtH[0]->text(), w->txtH[1]->text(),
                           w->txtH[2]->text(), w->lProj->Caption(), w->lTask->Caption(), w->txtComments->toPlainText()}
            .join(u'|');
    }
    // The new row's task picked in the tree, as a click on its category does.
    static void PickTask(frmDaily *w)
    {
        for (int i = 1; i <= w->MyTree->Count(); ++i)
            if (w->MyTree->Nodes(i)->Tag() == QLatin1String("101") && NodeLevel(w->MyTree->Nodes(i)) == 2) {
                w->MyTree_NodeClick(w->MyTree->Nodes(i));
                return;
            }
        ADD_FAILURE() << "no category 101 in the tree";
    }
    // A new row filled so that it can be saved.
    static void Fill(frmDaily *w) { PickTask(w); }

    // An entry of an hour from at (seconds after midnight).
    static void Store(double id, int32_t day, double at, const QString &comment, int chk = 0)
    {
        DB->Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, "
                                   "cTaskID, cCatID, cChk) VALUES ('Drawing', ?, ?, 0, ?, 3600, ?, 10, 100, ?)"),
                    dao::dbFailOnError, {id, CurrentUserID, at, double(day), chk});
        if (!comment.isEmpty())
            DB->Execute(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                        dao::dbFailOnError, {id, CurrentUserID, comment});
    }
};

struct Expenses {
    using Window = frmDailyExp;
    static constexpr int16_t kSwitchDropOne = 1882;
    static constexpr int16_t kDroppedBySend = 1911;
    static constexpr const char *kTable = "tblDailyExp";
    static constexpr int kShownCol = frmDailyExp::colPayee;
    static constexpr int kPictureAlignment = forms::FlexGrid::AlignLeftCenter;
    static constexpr bool kPictureCellColoured = false;

    static QString Editor(const frmDailyExp *w)
    {
        return QStringList{w->txtPayee->text(), w->txtAmount->text(), w->lTime->Caption(), w->cmbExpCat->Text(),
                           w->lProj->Caption(), w->lTask->Caption(), w->txtCodeID->text(), w->txtComments->toPlainText()}
            .join(u'|');
    }
    static void PickTask(frmDailyExp *w)
    {
        for (int i = 1; i <= w->MyTree->Count(); ++i)
            if (w->MyTree->Nodes(i)->Tag() == QLatin1String("10") && NodeLevel(w->MyTree->Nodes(i)) == 1) {
                w->MyTree_NodeClick(w->MyTree->Nodes(i));
                return;
            }
        ADD_FAILURE() << "no task 10 in the tree";
    }
    static void Fill(frmDailyExp *w)
    {
        w->txtPayee->setText(QStringLiteral("Bakery"));
        PickTask(w);
        w->cmbExpCat->SetListIndex(1);
        w->txtAmount->setText(amounts::Show(250));
        w->txtAmount_LostFocus();
    }

    // An expense at at (seconds after midnight).
    static void Store(double id, int32_t day, double at, const QString &comment, int chk = 0)
    {
        DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                   "cProjID, cPayee, cCode, cChk) VALUES (?, ?, 3, '1.00', ?, ?, 10, 1, 'Shop', NULL, ?)"),
                    dao::dbFailOnError, {id, CurrentUserID, double(day), at, chk});
        if (!comment.isEmpty())
            DB->Execute(QStringLiteral("INSERT INTO tblDailyExpComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                        dao::dbFailOnError, {id, CurrentUserID, comment});
    }
};

template <class T>
class DayEditorTest : public frametest::FrameTest {
protected:
    using W = typename T::Window;

    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(daytest::AddReference());
        AutoSynch = 0;
        IsConnected = false;
        m_dayA = DateToLong(QDate::currentDate().addDays(-3));
        m_dayB = DateToLong(QDate::currentDate().addDays(-2));
    }
    void TearDown() override
    {
        frmMain::Get()->HoldEditors(false);
        W::Unload();
        AutoSynch = 1;
        FrameTest::TearDown();
    }

    static W *Open()
    {
        frmMain::Get()->show();
        W *w = W::Get();
        w->show();
        QApplication::processEvents();
        return w;
    }
    static void ShowDay(W *w, int32_t day)
    {
        const int16_t i = FindComboData(day, w->cmbDays);
        ASSERT_GE(i, 0) << day;
        w->cmbDays->SetListIndex(i);
        ASSERT_EQ(forms::Tag(w->lblDay), QString::number(day));
    }
    // The row opened as a click opens it.
    static void OpenRow(W *w, int row)
    {
        w->lstLog->SetRow(row);
        w->lstLog_Click();
    }
    static QString Comment(W *w, int row) { return RowOf(w, row).comment; }
    static QString ShownDay(W *w) { return forms::Tag(w->lblDay); }
    static QString DayText(int32_t day) { return ShortDateText(LongToDate(day).value()); }
    static int32_t Today() { return DateToLong(QDate::currentDate()); }
    // The window shows today with its one stored row, and its day list names today and holds
    // no empty item.
    static void ExpectTodayShown(W *w)
    {
        EXPECT_EQ(ShownDay(w), QString::number(Today()));
        EXPECT_EQ(w->lblDay->Caption(), DayText(Today()));
        EXPECT_EQ(w->cmbDays->Text(), DayText(Today()));
        ExpectNoEmptyItem(w);
        ASSERT_EQ(w->lstLog->Rows(), 1);
        EXPECT_EQ(RowOf(w, 0).id.value_or(0), 1.0);
    }
    static void ExpectNoEmptyItem(W *w)
    {
        ASSERT_GE(w->cmbDays->ListIndex(), 0) << "the list shows an empty item";
        EXPECT_EQ(w->cmbDays->Text(), w->cmbDays->List(w->cmbDays->ListIndex()));
        for (int i = 0; i < w->cmbDays->ListCount(); ++i)
            EXPECT_FALSE(w->cmbDays->List(i).isEmpty()) << i;
    }
    static int Stored(const QString &where = QStringLiteral("1 = 1"))
    {
        auto rs = DB->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(T::kTable), where));
        rs->MoveFirst();
        return rs->Value(0).toInt();
    }
    // Runs work on the calendar once it shows (it runs for real meanwhile).
    static void WhenCalendarShown(std::function<void(frmCal *)> work)
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, work] {
            frmCal *cal = frmCal::Peek();
            if (!cal || !cal->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            work(cal);
        });
        timer->start();
    }

    int32_t m_dayA = 0;
    int32_t m_dayB = 0;
};

using Windows = ::testing::Types<DailyLog, Expenses>;
TYPED_TEST_SUITE(DayEditorTest, Windows, daytest::WindowName);

// The grid's current row moved by the program while a row is open: the edit and Delete still go
// to the row the editor shows. A key that moves the row closes the editor.
TYPED_TEST(DayEditorTest, EditsAndDeleteGoToTheRowTheEditorShows)
{
    TypeParam::Store(1, this->m_dayB, 10 * 3600, QStringLiteral("first"));
    TypeParam::Store(2, this->m_dayB, 12 * 3600, QStringLiteral("second"));
    TypeParam::Store(3, this->m_dayB, 14 * 3600, QStringLiteral("third"));
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    ASSERT_EQ(w->lstLog->Rows(), 3);
    this->OpenRow(w, 0);
    ASSERT_EQ(w->txtComments->toPlainText(), QStringLiteral("first"));

    w->lstLog->SetRow(1);
    w->txtComments->setPlainText(QStringLiteral("edited"));
    EXPECT_EQ(this->Comment(w, 0), QStringLiteral("edited"));
    EXPECT_EQ(this->Comment(w, 1), QStringLiteral("second"));
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        ASSERT_TRUE(w->btnDel->isEnabled());
        w->btnDel->click();
    }
    EXPECT_EQ(this->Stored(QStringLiteral("cID = 1")), 0) << "the row the editor showed is deleted";
    EXPECT_EQ(this->Stored(QStringLiteral("cID = 2")), 1) << "the highlighted row stays";
    EXPECT_EQ(this->Stored(), 2);

    // A key that moves the row closes the editor: nothing typed reaches either row.
    this->OpenRow(w, 0);
    ASSERT_EQ(w->txtComments->toPlainText(), QStringLiteral("second"));
    w->lstLog->setFocus();
    QTest::keyClick(w->lstLog, Qt::Key_Down);
    testenv::WaitFor([] { return false; }, 30);
    ASSERT_EQ(w->lstLog->Row(), 1);
    EXPECT_EQ(w->txtComments->toPlainText(), QString());
    EXPECT_FALSE(w->txtComments->isEnabled());
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnDel->isEnabled());
    EXPECT_EQ(w->CheckChanged(), 0);
}

// New while the day has a new row nothing was typed into opens that row: no second empty row
// joins it, whichever row the editor shows when New is pressed (that new row, a stored one, or
// none).
TYPED_TEST(DayEditorTest, NewOpensTheOneUntouchedNewRowRatherThanAddingASecond)
{
    TypeParam::Store(1, this->m_dayB, 10 * 3600, QString());
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    ASSERT_EQ(w->lstLog->Rows(), 1);
    w->btnAdd->click();
    ASSERT_EQ(w->lstLog->Rows(), 2);
    ASSERT_EQ(w->OpenRow(), 1);
    ASSERT_FALSE(RowOf(w, 1).id);

    const struct {
        const char *name;
        int open;   // the row the editor shows before New, -1 for none
    } cases[] = {{"the new row open", 1}, {"a stored row open", 0}, {"no row open", -1}, {"the new row again", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.open >= 0)
            this->OpenRow(w, c.open);
        else
            w->CloseRow();
        w->btnAdd->click();
        EXPECT_EQ(w->lstLog->Rows(), 2);
        EXPECT_EQ(w->Day().Rows(), 2);
        EXPECT_EQ(w->OpenRow(), 1);
        EXPECT_EQ(w->lstLog->Row(), 1);
        EXPECT_FALSE(RowOf(w, 1).id);
        EXPECT_TRUE(w->txtComments->isEnabled()) << "the new row is open to edits";
    }
    EXPECT_EQ(w->CheckChanged(), 0);
    EXPECT_EQ(this->Stored(), 1);
}

// Each way to another day asks the one question: No keeps the day and its edit, Yes drops it.
TYPED_TEST(DayEditorTest, AnotherDayAsksOnceBeforeUnsavedEditsAreDropped)
{
    TypeParam::Store(1, this->m_dayA, 10 * 3600, QString());
    TypeParam::Store(2, this->m_dayB, 10 * 3600, QString());
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    this->OpenRow(w, 0);
    w->txtComments->setPlainText(QStringLiteral("unsaved"));
    ASSERT_EQ(w->CheckChanged(), 1);
    const QString question = BoxText(TypeParam::kSwitchDropOne);

    struct Way {
        const char *name;
        std::function<void()> run;
    } ways[] = {
        {"day list", [&] { w->cmbDays->SetListIndex(FindComboData(this->m_dayA, w->cmbDays)); }},
        {"previous day", [&] { w->btnNP[0]->click(); }},
        {"calendar", [&] { w->btnNewDate->click(); }},   // No: the calendar does not open
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        way.run();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, question);
        EXPECT_EQ(frmCal::Peek(), nullptr);
        EXPECT_EQ(this->ShownDay(w), QString::number(this->m_dayB));
        EXPECT_EQ(w->cmbDays->Text(), this->DayText(this->m_dayB));
        EXPECT_EQ(this->Comment(w, 0), QStringLiteral("unsaved"));
        EXPECT_EQ(w->CheckChanged(), 1);
    }
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnYes"));
    w->btnNP[0]->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(this->ShownDay(w), QString::number(this->m_dayA));
    EXPECT_EQ(w->cmbDays->Text(), this->DayText(this->m_dayA));
    EXPECT_EQ(w->CheckChanged(), 0);
}

// Another window's request under way: no day is deleted and no other day shown, however asked;
// afterwards both work again.
TYPED_TEST(DayEditorTest, WhileARequestIsUnderWayNoDayIsDeletedOrLeft)
{
    TypeParam::Store(1, this->m_dayA, 10 * 3600, QString());
    TypeParam::Store(2, this->m_dayB, 10 * 3600, QString());
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    {
        const RequestGuard other(RequestGuard::Command);
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(w->btnDelDate->isEnabled());
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        boxes.Answer(QStringLiteral("btnOK"));
        w->mnuDays_Del->trigger();
        w->mnuDays_DelAll->trigger();
        w->btnNP[0]->click();
        w->cmbDays->SetListIndex(FindComboData(this->m_dayA, w->cmbDays));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(this->Stored(), 2);
        EXPECT_EQ(this->ShownDay(w), QString::number(this->m_dayB));
        EXPECT_EQ(w->cmbDays->Text(), this->DayText(this->m_dayB));
        EXPECT_EQ(w->lstLog->Rows(), 1);
    }
    EXPECT_TRUE(w->btnDelDate->isEnabled());
    w->btnNP[0]->click();
    EXPECT_EQ(this->ShownDay(w), QString::number(this->m_dayA));
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnOK"));
    w->btnDelDate->click();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(this->Stored(), 1);
    EXPECT_EQ(this->ShownDay(w), QString());
}

// The frame holds the open editor while rows are sent elsewhere, then has it read the stored send
// states: the edit of a row still open to edits stays, the edit of a row the service accepted
// meanwhile goes and the person is told, and the editor shows no row.
TYPED_TEST(DayEditorTest, AfterAnotherWindowsSendTheStoredStatesShowWithTheOpenRowsEdits)
{
    TypeParam::Store(1, this->m_dayB, 10 * 3600, QStringLiteral("first"));
    TypeParam::Store(2, this->m_dayB, 12 * 3600, QStringLiteral("second"));
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    this->OpenRow(w, 0);
    w->txtComments->setPlainText(QStringLiteral("kept"));
    this->OpenRow(w, 1);
    w->txtComments->setPlainText(QStringLiteral("dropped"));
    ASSERT_EQ(w->CheckChanged(), 2);

    frmMain::Get()->HoldEditors(true);
    EXPECT_FALSE(w->isEnabled());
    // Held, the window shows no other day either.
    w->btnNP[0]->click();
    EXPECT_EQ(this->ShownDay(w), QString::number(this->m_dayB));
    // The service turned the first down and accepted the second.
    DB->Execute(QStringLiteral("UPDATE %1 SET cChk = 3 WHERE cID = 1").arg(QLatin1String(TypeParam::kTable)),
                dao::dbFailOnError);
    DB->Execute(QStringLiteral("UPDATE %1 SET cChk = 1 WHERE cID = 2").arg(QLatin1String(TypeParam::kTable)),
                dao::dbFailOnError);
    frmMain::Get()->HoldEditors(false);
    EXPECT_TRUE(w->isEnabled());

    BoxWatcher boxes;
    frmMain::Get()->RefreshEditors();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(TypeParam::kDroppedBySend)));
    EXPECT_EQ(boxes.Boxes()[0].icon, 48);
    EXPECT_EQ(RowOf(w, 0).chk, rowtypes::SendState::Rejected);
    EXPECT_EQ(RowOf(w, 1).chk, rowtypes::SendState::Accepted);
    EXPECT_EQ(this->Comment(w, 0), QStringLiteral("kept"));
    EXPECT_EQ(this->Comment(w, 1), QStringLiteral("second"));
    EXPECT_EQ(w->CheckChanged(), 1);
    EXPECT_EQ(w->txtComments->toPlainText(), QString());
    EXPECT_FALSE(w->txtComments->isEnabled());
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnDel->isEnabled());

    // Reopened, the kept edit is there to be saved.
    this->OpenRow(w, 0);
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("kept"));
}

// A window opened while the frame holds the editors for another window's request shows no day
// meanwhile (the request may still change the stored rows), its list on the day it will show;
// once the hold is let go and the request over, it shows that day with its rows. So does a
// window without a day that the frame alone holds, once the hold is let go.
TYPED_TEST(DayEditorTest, AWindowOpenedWhileHeldShowsItsDayOnceTheRequestIsOver)
{
    TypeParam::Store(1, this->Today(), 9 * 3600, QString());
    TypeParam::Store(2, this->m_dayA, 9 * 3600, QString());
    BoxWatcher boxes;
    typename TestFixture::W *w = nullptr;
    {
        // As the synchronisation window sends rows: its command's guard, the frame's hold.
        const RequestGuard other(RequestGuard::Command);
        ASSERT_TRUE(other.Held());
        frmMain::Get()->HoldEditors(true);
        w = this->Open();
        EXPECT_EQ(this->ShownDay(w), QString()) << "no day read while the request is under way";
        EXPECT_EQ(w->lstLog->Rows(), 0);
        EXPECT_EQ(w->cmbDays->Text(), this->DayText(this->Today()));
        this->ExpectNoEmptyItem(w);
        frmMain::Get()->HoldEditors(false);
        frmMain::Get()->RefreshEditors();
        QApplication::processEvents();
        EXPECT_EQ(this->ShownDay(w), QString()) << "the request is not over yet";
    }
    testenv::WaitFor([&] { return !this->ShownDay(w).isEmpty(); }, 2000);
    this->ExpectTodayShown(w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(boxes.Boxes().empty());

    // The day shown, the list leads to the other day as ever.
    this->ShowDay(w, this->m_dayA);
    EXPECT_EQ(w->lstLog->Rows(), 1);

    // The frame's hold alone keeps a window that shows no day (its day deleted) from reading the
    // day its list chose; letting it go shows that day.
    {
        BoxWatcher ok;
        ok.Answer(QStringLiteral("btnOK"));
        w->btnDelDate->click();
    }
    ASSERT_EQ(this->ShownDay(w), QString());
    frmMain::Get()->HoldEditors(true);
    w->cmbDays->SetListIndex(FindComboData(this->Today(), w->cmbDays));
    QApplication::processEvents();
    EXPECT_EQ(this->ShownDay(w), QString());
    EXPECT_EQ(w->cmbDays->Text(), this->DayText(this->Today()));
    frmMain::Get()->HoldEditors(false);
    testenv::WaitFor([&] { return !this->ShownDay(w).isEmpty(); }, 2000);
    this->ExpectTodayShown(w);
}

// Opened while the day's download at start-up waits for a slow service, the window shows today
// with its rows once the download is over.
TYPED_TEST(DayEditorTest, AWindowOpenedDuringTheDaysDownloadShowsTodayOnceItEnds)
{
    TypeParam::Store(1, this->Today(), 9 * 3600, QString());
    if (!Crypto)
        Crypto = std::make_unique<CCrypto>();
    testenv::StoreCredentials(QStringLiteral("maria"), QStringLiteral("s3cret"));
    registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));
    const QString data = testsvc::WriteDataFile(R"({ "version": "1.0.0", "accounts": [
      { "username": "maria", "password": "s3cret", "fullname": "Maria",
        "categories": [ { "id": 100, "name": "Drawing" }, { "id": 101, "name": "Meetings" } ],
        "expenseCategories": [ { "id": 3, "name": "Fuel" }, { "id": 4, "name": "Meals" } ],
        "projects": [ { "id": 1, "name": "Alpha", "expenses": true, "tasks": [
          { "id": 10, "name": "Design", "categories": [100, 101] } ] } ] } ] })");
    testsvc::ServiceProcess svc;
    ASSERT_TRUE(svc.start({QStringLiteral("--http"), QStringLiteral("--data"), data, QStringLiteral("--delay-ms"),
                           QStringLiteral("800")}))
        << svc.output().toStdString();
    svc.pointProgramHere();
    IsConnected = true;
    TimeOut = 15;

    // The window opens while the first request waits for its reply.
    typename TestFixture::W *w = nullptr;
    bool emptyItem = true;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!RequestGuard::InFlight())
            return;
        poll.stop();
        w = this->Open();
        emptyItem = w->cmbDays->ListIndex() < 0;
    });
    poll.start();
    BoxWatcher boxes;
    frmMain::Get()->SynchTables();
    ASSERT_NE(w, nullptr) << "the download sent no request";
    EXPECT_EQ(registry::GetSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate")),
              QString::number(this->Today()))
        << "the download did not end well";
    EXPECT_FALSE(emptyItem) << "the day list showed an empty item during the download";
    testenv::WaitFor([&] { return !this->ShownDay(w).isEmpty(); }, 2000);
    this->ExpectTodayShown(w);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each row shows its send state by the one look of both windows: its picture, and its colours in
// the shown columns; the picture column as the window lays it out.
TYPED_TEST(DayEditorTest, RowsShowTheirSendStateByTheOneLook)
{
    const struct {
        int chk;
        const char *picture;
        int fore;
        int back;
    } rows[] = {{0, "NORMAL", 0, 0xF8E8D6}, {1, "CHECK", 0x808080, 0xE0E0E0}, {2, "RESEND", 0, 0xF8E8D6},
                {3, "QUEST", 0, 0xF8E8D6}};
    for (int i = 0; i < 4; ++i)
        TypeParam::Store(i + 1, this->m_dayB, (8 + 2 * i) * 3600, QString(), rows[i].chk);
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    ASSERT_EQ(w->lstLog->Rows(), 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(frametest::SamePicture(w->lstLog->CellPictureAt(r, 0), res::Picture(QString::fromLatin1(rows[r].picture))));
        EXPECT_EQ(w->lstLog->CellPictureAlignmentAt(r, 0), TypeParam::kPictureAlignment);
        EXPECT_EQ(w->lstLog->CellForeColorAt(r, TypeParam::kShownCol), rows[r].fore);
        EXPECT_EQ(w->lstLog->CellBackColorAt(r, TypeParam::kShownCol), rows[r].back);
        if (TypeParam::kPictureCellColoured)
            EXPECT_EQ(w->lstLog->CellBackColorAt(r, 0), rows[r].back);
        else
            EXPECT_EQ(w->lstLog->CellBackColorAt(r, 0), w->lstLog->BackColor());
    }
}

// A day from the calendar joins the day list once: a day the list already holds (today, listed
// while it has no rows, or a day the calendar gave before) is chosen there. The calendar itself
// refuses a day with rows.
TYPED_TEST(DayEditorTest, ACalendarDayAlreadyListedIsListedOnce)
{
    TypeParam::Store(1, this->m_dayA, 10 * 3600, QString());
    auto *w = this->Open();
    const int32_t today = DateToLong(QDate::currentDate());
    const int32_t earlier = DateToLong(QDate::currentDate().addDays(-20));
    ASSERT_GE(FindComboData(today, w->cmbDays), 0);
    const int listed = w->cmbDays->ListCount();
    for (int32_t day : {earlier, today, earlier}) {
        SCOPED_TRACE(day);
        this->WhenCalendarShown([day](frmCal *cal) {
            cal->MyCal->setSelectedDate(LongToDate(day).value());
            cal->btnOK->click();
        });
        w->btnNewDate->click();
        EXPECT_EQ(this->ShownDay(w), QString::number(day));
        EXPECT_EQ(w->cmbDays->ItemData(w->cmbDays->ListIndex()), day);
    }
    for (int32_t day : {today, earlier}) {
        int times = 0;
        for (int i = 0; i < w->cmbDays->ListCount(); ++i)
            times += w->cmbDays->ItemData(i) == day ? 1 : 0;
        EXPECT_EQ(times, 1) << day;
    }
    EXPECT_EQ(w->cmbDays->ListCount(), listed + 1) << "only the day not listed yet joins the list";
}

// After Save the editor shows the saved row as it is stored, as a click on the row shows it: a
// stored row after an edit, and a new row; the saved row is the grid's current row, Delete stands
// for it.
TYPED_TEST(DayEditorTest, AfterSaveTheEditorShowsTheSavedRowAsStored)
{
    TypeParam::Store(1, this->m_dayB, 10 * 3600, QStringLiteral("first"));
    TypeParam::Store(2, this->m_dayB, 12 * 3600, QStringLiteral("second"));
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    const auto rowOf = [w](double id) {
        for (int r = 0; r < w->lstLog->Rows(); ++r)
            if (RowOf(w, r).id == std::optional<double>(id))
                return r;
        return -1;
    };
    // Opened afresh by a click, the row shows what the editor showed right after the save.
    const auto shownAsStored = [&](int row) {
        SCOPED_TRACE(row);
        ASSERT_GE(row, 0);
        EXPECT_EQ(w->OpenRow(), row);
        EXPECT_EQ(w->lstLog->Row(), row);
        EXPECT_TRUE(w->btnDel->isEnabled());
        EXPECT_FALSE(w->btnSave->isEnabled()) << "nothing of it is unsaved";
        EXPECT_TRUE(w->txtComments->isEnabled());
        EXPECT_EQ(w->CheckChanged(), 0);
        const QString afterSave = TypeParam::Editor(w);
        this->OpenRow(w, row);
        EXPECT_EQ(afterSave, TypeParam::Editor(w));
    };

    this->OpenRow(w, rowOf(2));
    w->txtComments->setPlainText(QStringLiteral("edited"));
    ASSERT_TRUE(w->btnSave->isEnabled());
    w->btnSave->click();
    ASSERT_EQ(this->Stored(QStringLiteral("cID = 2")), 1);
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("edited"));
    shownAsStored(rowOf(2));

    w->btnAdd->click();
    TypeParam::Fill(w);
    ASSERT_TRUE(w->btnSave->isEnabled());
    w->btnSave->click();
    ASSERT_EQ(this->Stored(), 3);
    const int saved = w->OpenRow();
    ASSERT_GE(saved, 0);
    EXPECT_TRUE(RowOf(w, saved).id.has_value()) << "the editor shows the stored row, not a new one";
    shownAsStored(saved);
}

// After New (a new row that waits for its task) the task tree's arrow opens the tree at its first
// click, each time: also after a new row was given its task and saved.
TYPED_TEST(DayEditorTest, TheTreesArrowOpensTheTreeAtItsFirstClickAfterNew)
{
    TypeParam::Store(1, this->m_dayB, 10 * 3600, QString());
    auto *w = this->Open();
    this->ShowDay(w, this->m_dayB);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        w->btnAdd->click();
        ASSERT_GE(w->OpenRow(), 0);
        w->btnDown->click();
        EXPECT_TRUE(w->MyTree->isVisible()) << "one click on the arrow after New";
        TypeParam::Fill(w);
        EXPECT_FALSE(w->MyTree->isVisible()) << "the pick closes the tree";
        w->btnSave->click();
        ASSERT_EQ(this->Stored(), round + 1);
    }
    // The arrow still closes the tree it opened.
    w->btnDown->click();
    ASSERT_TRUE(w->MyTree->isVisible());
    w->btnDown->click();
    EXPECT_FALSE(w->MyTree->isVisible());
}

} // namespace
