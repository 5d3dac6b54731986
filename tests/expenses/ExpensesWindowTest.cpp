// The daily expenses window itself, driven headless: a day loads with its names, total and
// pictures; a new expense starts with its defaults; each field check says what is wrong; rows
// are stored, changed and deleted with their comments; a write that fails is told and the
// editor keeps what was typed; texts with apostrophes, Greek and accents are stored as typed.
#include "tests/expenses/ExpensesFixture.h"

#include "base/Amounts.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Tag.h"
#include "platform/forms/Units.h"
#include "resources/Pictures.h"
#include "store/modDBchr.h"
#include "tests/support/SendStates.h"
#include "tests/support/ShownRows.h"
#include "tests/support/ShownText.h"
#include "tests/support/ReferenceBatch.h"
#include "timelog/frmDaily.h"
#include "ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <gtest/gtest.h>

using namespace modMain;
using exptest::ExpensesTest;
using frametest::BoxText;
using frametest::BoxWatcher;
using frametest::SamePicture;
using E = frmDailyExp;

namespace {

constexpr int kDay = 20240315;

QString Cell(frmDailyExp *w, int row, int col)
{
    return w->lstLog->TextMatrix(row, col);
}

// Shows a day of the list as a person choosing it would.
void ChooseDay(frmDailyExp *w, int32_t dayKey)
{
    const int i = FindComboData(dayKey, w->cmbDays);
    ASSERT_GE(i, 0) << dayKey;
    w->cmbDays->SetListIndex(i);
}

void SelectRow(frmDailyExp *w, int row)
{
    w->lstLog->SetRow(row);
    w->lstLog_Click();
}

} // namespace

TEST_F(ExpensesTest, TheLatestDayOpensWithNamesTotalAndPictures)
{
    // Ids in another order than the times: the grid follows the ids.
    AddExpense(7, kDay, 1, QStringLiteral("Bob"), QStringLiteral("1000.25"), QStringLiteral("R7"),
               QStringLiteral("receipt lost"), 30000, 20, 2, 4);
    AddExpense(3, kDay, 0, QStringLiteral("Anna"), QStringLiteral("2.50"), QVariant(), QString(), 50000);
    AddExpense(9, kDay, 3, QStringLiteral("Carl"), QStringLiteral("0.25"));
    AddExpense(11, kDay - 1, 0);
    frmDailyExp *w = Open();

    EXPECT_TRUE(FormLoaded[fiDailyExp]);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manage Daily Expenses"));
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    // 7620 twips wide, or as wide as the main window's document area shows.
    EXPECT_LE(sub->width(), std::min(forms::TwipsToPixels(7620), sub->mdiArea()->width()));
    EXPECT_GE(sub->width(), forms::TwipsToPixels(6300));
    // The day list: both days, then today; the last entry is shown.
    ASSERT_EQ(w->cmbDays->ListCount(), 3);
    EXPECT_EQ(w->cmbDays->ItemData(2), Today());
    EXPECT_EQ(w->cmbDays->ListIndex(), 2);

    ChooseDay(w, kDay);
    EXPECT_EQ(w->lblDay->Caption(), ShortDateText(LongToDate(kDay).value()));
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(kDay));
    ASSERT_EQ(w->lstLog->Rows(), 3);
    EXPECT_EQ(RowOf(w, 0).id, 3.0);
    EXPECT_EQ(RowOf(w, 1).id, 7.0);
    EXPECT_EQ(RowOf(w, 2).id, 9.0);
    EXPECT_EQ(Cell(w, 1, E::colExpName), QStringLiteral("Meals"));
    EXPECT_EQ(RowOf(w, 1).projName, QStringLiteral("Beta"));
    EXPECT_EQ(RowOf(w, 1).taskName, QStringLiteral("Build"));
    EXPECT_EQ(RowOf(w, 1).code, QStringLiteral("R7"));
    EXPECT_EQ(Cell(w, 1, E::colAmount), QStringLiteral("1,000.25"));
    EXPECT_EQ(RowOf(w, 0).code, QString());
    EXPECT_EQ(RowOf(w, 1).comment, QStringLiteral("receipt lost"));
    EXPECT_EQ(RowOf(w, 1).time, 30000.0);
    EXPECT_EQ(RowOf(w, 1).day, kDay);
    EXPECT_EQ(RowOf(w, 1).mark, ExpenseDayModel::Mark::Untouched);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("1,003.00"));
    // The grid holds only what it shows: the picture, the category, the payee and the amount;
    // columns 1 and 2 keep the places of the shown ones, empty and of no width.
    ASSERT_EQ(w->lstLog->Cols(), 6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(w->lstLog->ColWidth(c) > 0, c == 0 || c >= 3) << c;
    for (int r = 0; r < 3; ++r)
        for (int c : {1, 2})
            EXPECT_EQ(Cell(w, r, c), QString()) << r << ',' << c;

    // Pictures and colours by send state; only the shown columns are painted.
    EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(0, E::colPic), res::Picture(QStringLiteral("NORMAL"))));
    EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(1, E::colPic), res::Picture(QStringLiteral("CHECK"))));
    EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(2, E::colPic), res::Picture(QStringLiteral("QUEST"))));
    EXPECT_EQ(w->lstLog->CellBackColorAt(1, E::colPayee), 0xE0E0E0);
    EXPECT_EQ(w->lstLog->CellForeColorAt(1, E::colAmount), 0x808080);
    EXPECT_EQ(w->lstLog->CellBackColorAt(0, E::colExpName), 0xF8E8D6);
    EXPECT_EQ(w->CalcSynch(), 1);

    // The current row stays where it was when every row is repainted.
    w->lstLog->SetRow(2);
    w->SetColorsAndPics(-1);
    EXPECT_EQ(w->lstLog->Row(), 2);
}

TEST_F(ExpensesTest, FirstUseShowsTodayWithANewExpenseReady)
{
    frmDailyExp *w = Open();
    ASSERT_EQ(w->cmbDays->ListCount(), 1);
    EXPECT_EQ(w->cmbDays->ItemData(0), Today());
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(Today()));
    ASSERT_EQ(w->lstLog->Rows(), 1);
    // The new row's defaults.
    EXPECT_EQ(RowOf(w, 0).id, std::nullopt);
    EXPECT_EQ(Cell(w, 0, E::colPayee), GetLangString(320));
    EXPECT_EQ(Cell(w, 0, E::colAmount), QStringLiteral("0.00"));
    EXPECT_EQ(RowOf(w, 0).mark, ExpenseDayModel::Mark::Fresh);
    EXPECT_EQ(RowOf(w, 0).chk, 0);
    const int secs = int(RowOf(w, 0).time);
    EXPECT_EQ(secs % 60, 0);
    EXPECT_LE(std::abs(secs - QTime(0, 0).secsTo(QTime::currentTime())), 120);
    EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(0, E::colPic), res::Picture(QStringLiteral("PLUS"))));
    EXPECT_EQ(w->lstLog->CellForeColorAt(0, E::colPayee), 255);
    // The editor is open on it, empty, with Save off until something is typed.
    EXPECT_TRUE(w->NewEntryMode);
    EXPECT_TRUE(w->txtPayee->isEnabled());
    EXPECT_EQ(w->txtPayee->text(), QString());
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_EQ(w->lTime->Caption().size(), 8);   // hh:mm:ss
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("0.00"));
    w->txtPayee->setText(QStringLiteral("x"));
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_TRUE(w->mnuExp_Save->isEnabled());
    EXPECT_EQ(RowOf(w, 0).mark, ExpenseDayModel::Mark::Unsaved);
}

TEST_F(ExpensesTest, TodayIsNotListedTwice)
{
    AddExpense(1, Today());
    frmDailyExp *w = Open();
    ASSERT_EQ(w->cmbDays->ListCount(), 1);
    EXPECT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(RowOf(w, 0).id, 1.0);
}

TEST_F(ExpensesTest, EachMissingOrWrongFieldIsNamedInOneMessage)
{
    frmDailyExp *w = Open();
    const QString nl = QStringLiteral("\n");
    const struct {
        QString payee;
        QString task;
        int category;
        QString amount;
        QString message;
    } cases[] = {
        {QString(), QString(), 0, QStringLiteral("abc"),
         BoxText(359) + nl + "- " + BoxText(355) + nl + "- " + BoxText(356) + nl + "- " + BoxText(308)},
        {QStringLiteral("Shop"), QStringLiteral("Design"), 1, QString(), BoxText(359) + nl + nl + "- " + BoxText(303)},
        {QStringLiteral("Shop"), QStringLiteral("Design"), -1, QStringLiteral("0"),
         BoxText(359) + nl + nl + "- " + BoxText(357) + nl + "- " + BoxText(358)},
        {QStringLiteral("Shop"), QStringLiteral("Design"), 0, QStringLiteral("-4.00"),
         BoxText(359) + nl + nl + "- " + BoxText(341)},
    };
    for (const auto &c : cases) {
        w->AddNewExp();
        // Leaving the amount box with letters says so already; the check says it again.
        BoxWatcher boxes;
        Fill(w, c.payee, c.task, c.category, c.amount);
        w->txtAmount->setText(c.amount);
        const size_t before = boxes.Boxes().size();
        EXPECT_TRUE(w->CheckFields());
        ASSERT_EQ(boxes.Boxes().size(), before + 1) << c.message.toStdString();
        EXPECT_EQ(boxes.Boxes().back().text, c.message);
        EXPECT_EQ(boxes.Boxes().back().icon, 0);
    }
    // The prompt of a new row counts as no payee; nothing is stored by a refused save.
    w->AddNewExp();
    Fill(w, GetLangString(320), QStringLiteral("Design"), 0, QStringLiteral("3"));
    {
        BoxWatcher boxes;
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + nl + "- " + BoxText(355));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 0);
    // A complete editor passes without a word.
    Fill(w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QStringLiteral("3"));
    BoxWatcher boxes;
    EXPECT_FALSE(w->CheckFields());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ExpensesTest, ANewExpenseIsStoredAsTypedWithItsComment)
{
    frmDailyExp *w = Open();
    const QString payee = QStringLiteral("O'Brien's «Ταβέρνα» Crêperie");
    const QString code = QStringLiteral("Ν°12'É");
    const QString memo = QStringLiteral("Lunch with 'Anna' & Élodie");
    Fill(w, payee, QStringLiteral("Build"), 1, QStringLiteral("1234.5"), code, memo);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(RowOf(w, 0).projName, QStringLiteral("Beta"));
    EXPECT_EQ(RowOf(w, 0).catId, 4.0);   // the list is in name order: Fuel, Meals
    BoxWatcher boxes;
    w->btnSave_Click();
    EXPECT_TRUE(boxes.Boxes().empty());

    ASSERT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cID FROM tblDailyExp")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp")).toString(), payee);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cCode FROM tblDailyExp")).toString(), code);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp")).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cTaskID FROM tblDailyExp")).toInt(), 20);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cProjID FROM tblDailyExp")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cExpID FROM tblDailyExp")).toInt(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cDate FROM tblDailyExp")).toInt(), Today());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDailyExp")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cComments FROM tblDailyExpComments WHERE cID = 1")).toString(), memo);

    // The day is reloaded: the stored row with its id and state, open in the editor as stored,
    // the new payee in the list, the total.
    ASSERT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(RowOf(w, 0).id, 1.0);
    EXPECT_EQ(RowOf(w, 0).mark, ExpenseDayModel::Mark::Untouched);
    EXPECT_TRUE(SamePicture(w->lstLog->CellPictureAt(0, E::colPic), res::Picture(QStringLiteral("NORMAL"))));
    EXPECT_EQ(w->OpenRow(), 0);
    EXPECT_EQ(w->txtPayee->text(), payee);
    EXPECT_EQ(w->txtComments->toPlainText(), memo);
    EXPECT_TRUE(w->btnDel->isEnabled());
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_GE(FindComboText(payee, w->cmbPayee), 0);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("1,234.50"));
}

TEST_F(ExpensesTest, AnEditIsWrittenBackAndItsCommentFollows)
{
    AddExpense(5, Today(), 2, QStringLiteral("Shop"), QStringLiteral("2.00"), QStringLiteral("C1"),
               QStringLiteral("old note"));
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    EXPECT_EQ(w->txtPayee->text(), QStringLiteral("Shop"));
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("old note"));
    EXPECT_EQ(w->cmbExpCat->Text(), QStringLiteral("Fuel"));
    EXPECT_EQ(w->lProj->Caption(), QStringLiteral("Alpha"));
    EXPECT_EQ(w->lTime->Caption(), QStringLiteral("10:00:00"));
    w->txtPayee->setText(QStringLiteral("Kiosk d'Été"));
    w->txtAmount->setText(QStringLiteral("7.5"));
    w->txtAmount_LostFocus();
    w->txtCodeID->clear();
    w->txtComments->clear();
    EXPECT_EQ(w->CheckChanged(), 1);
    w->btnSave_Click();

    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("Kiosk d'Été"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("7.50"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cCode FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("<Null>"));
    // The state the row had stays: the grid never writes it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cChk FROM tblDailyExp WHERE cID = 5")).toInt(), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExpComments WHERE cID = 5")), 0);
    EXPECT_EQ(w->CheckChanged(), 0);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("7.50"));

    // A comment typed for an expense that has none is stored.
    SelectRow(w, 0);
    w->txtComments->setPlainText(QStringLiteral("new note"));
    w->btnSave_Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cComments FROM tblDailyExpComments WHERE cID = 5")).toString(),
              QStringLiteral("new note"));
}

TEST_F(ExpensesTest, ASentExpenseIsReadOnlyAndNeverUpdated)
{
    AddExpense(5, Today(), 1, QStringLiteral("Sent Ltd"), QStringLiteral("9.00"));
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    EXPECT_EQ(w->txtPayee->text(), QStringLiteral("Sent Ltd"));
    for (QWidget *c : {static_cast<QWidget *>(w->txtPayee), static_cast<QWidget *>(w->txtAmount),
                       static_cast<QWidget *>(w->txtCodeID), static_cast<QWidget *>(w->txtComments),
                       static_cast<QWidget *>(w->cmbExpCat), static_cast<QWidget *>(w->cmbPayee),
                       static_cast<QWidget *>(w->btnSave), static_cast<QWidget *>(w->btnDown)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->mnuExp_Save->isEnabled());

    // Even a grid edited behind the editor's back is not written.
    w->lstLog->SetTextMatrix(0, E::colAmount, QStringLiteral("1.00"));
    BoxWatcher boxes;
    EXPECT_EQ(w->UpdateDaily(0), modDBchr::ErrExpenseSent);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(342)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("9.00"));
}

TEST_F(ExpensesTest, DeletingTakesTheCommentAndNeverLeavesTheGridEmpty)
{
    AddExpense(5, Today(), 0, QStringLiteral("A"), QStringLiteral("1.00"), QVariant(), QStringLiteral("note"));
    AddExpense(6, Today(), 0, QStringLiteral("B"), QStringLiteral("2.00"));
    frmDailyExp *w = Open();
    ASSERT_EQ(w->lstLog->Rows(), 2);
    SelectRow(w, 0);
    w->btnDel_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cID = 5")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExpComments WHERE cID = 5")), 0);
    ASSERT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(RowOf(w, 0).id, 6.0);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("2.00"));
    EXPECT_FALSE(w->txtPayee->isEnabled());

    // The only row: a new one takes its place.
    SelectRow(w, 0);
    w->btnDel_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 0);
    ASSERT_EQ(w->lstLog->Rows(), 1);
    EXPECT_EQ(RowOf(w, 0).id, std::nullopt);
    EXPECT_EQ(Cell(w, 0, E::colPayee), GetLangString(320));

    // A row never saved touches no table.
    AddExpense(8, Today(), 0, QStringLiteral("Other"));
    SelectRow(w, 0);
    EXPECT_EQ(w->DeleteDaily(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
}

TEST_F(ExpensesTest, AFailedWriteIsToldAndTheEditorKeepsWhatWasTyped)
{
    AddExpense(5, Today());
    frmDailyExp *w = Open();
    w->AddNewExp();
    const int row = w->lstLog->Row();
    Fill(w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QStringLiteral("3"));
    // The database goes away under the window.
    DB->Close();
    {
        BoxWatcher boxes;
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(342)));
        EXPECT_EQ(boxes.Boxes()[0].icon, 16);
    }
    EXPECT_EQ(w->lstLog->Rows(), 2);
    EXPECT_EQ(w->lstLog->Row(), row);
    EXPECT_EQ(RowOf(w, row).id, std::nullopt);
    EXPECT_EQ(RowOf(w, row).mark, ExpenseDayModel::Mark::Unsaved);
    EXPECT_EQ(w->txtPayee->text(), QStringLiteral("Shop"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("3.00"));
    EXPECT_TRUE(w->btnSave->isEnabled());

    // A failed delete keeps the row.
    SelectRow(w, 0);
    BoxWatcher boxes;
    w->btnDel_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(343)));
    EXPECT_EQ(w->lstLog->Rows(), 2);
    EXPECT_EQ(RowOf(w, 0).id, 5.0);
}

TEST_F(ExpensesTest, TheTotalSkipsAHalfTypedAmount)
{
    AddExpense(5, Today(), 0, QStringLiteral("A"), QStringLiteral("1.50"));
    AddExpense(6, Today(), 0, QStringLiteral("B"), QStringLiteral("2.25"));
    frmDailyExp *w = Open();
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("3.75"));
    SelectRow(w, 1);
    w->txtAmount->setText(QStringLiteral("2,2"));
    w->UpdateTotals();
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("1.50"));
    // Leaving the box with it says so and puts a zero amount there.
    BoxWatcher boxes;
    w->txtAmount_LostFocus();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(353));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("0.00"));
}

TEST_F(ExpensesTest, AmountsFollowTheLocalesNumberForm)
{
    InitSeparators(QLocale(QLocale::Greek, QLocale::Greece));
    frmDailyExp *w = Open();
    EXPECT_EQ(Cell(w, 0, E::colAmount), QStringLiteral("0,00"));
    Fill(w, QStringLiteral("Περίπτερο"), QStringLiteral("Design"), 0, QStringLiteral("1234,5"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1.234,50"));
    w->btnSave_Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp")).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(Cell(w, 0, E::colAmount), QStringLiteral("1.234,50"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp")).toString(), QStringLiteral("Περίπτερο"));
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("1.234,50"));
}

namespace {

// Keys as the keyboard sends them into the amount box (through the box's key filter).
void TypeKeys(QWidget *target, const QString &keys)
{
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

struct Locale {
    QLocale::Language language;
    QLocale::Territory territory;
};
const Locale kEn{QLocale::English, QLocale::UnitedStates};
const Locale kDe{QLocale::German, QLocale::Germany};
const Locale kEl{QLocale::Greek, QLocale::Greece};
const Locale kFr{QLocale::French, QLocale::France};

// The amount box emptied and typed into as a person types, then left. What the box shows then,
// and the messages it gave.
QString TypeAmount(frmDailyExp *w, const QString &keys, QString *typed, QStringList *messages)
{
    w->txtAmount->clear();
    TypeKeys(w->txtAmount, keys);
    if (typed)
        *typed = w->txtAmount->text();
    BoxWatcher boxes;
    w->txtAmount_LostFocus();
    for (const auto &b : boxes.Boxes())
        *messages << b.text;
    return w->txtAmount->text();
}

// The keys typed into a new expense's amount box, everything else of it filled, with the run in
// the given locale.
struct TypedIntoNew {
    frmDailyExp *w = nullptr;
    int before = 0;          // stored expenses before
    QString typed;           // the box while typing
    QStringList messages;    // what leaving the box said
    QString box;             // the box once left
};
// The fixture's procedures are its own and its tests': the helper stands in a class of it.
struct AmountTyping : exptest::ExpensesTest {
    static TypedIntoNew IntoNewExpense(const Locale &where, const char *keys)
    {
        InitSeparators(QLocale(where.language, where.territory));
        TypedIntoNew t;
        t.w = Open();
        t.before = Count(QStringLiteral("SELECT * FROM tblDailyExp"));
        if (t.w->lstLog->Row() < 0 || RowOf(t.w, t.w->lstLog->Row()).id)
            t.w->btnAdd->click();
        Fill(t.w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QString());
        t.box = TypeAmount(t.w, QString::fromLatin1(keys), &t.typed, &t.messages);
        return t;
    }
    // Save refuses the row: nothing more is stored.
    static void SaveIsRefused(frmDailyExp *w, int before)
    {
        BoxWatcher refused;
        w->btnSave_Click();
        EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), before);
    }
    // Save takes the row without a word, and the amount is stored in its one form.
    static void SaveStores(frmDailyExp *w, int before, const char *stored)
    {
        BoxWatcher none;
        w->btnSave_Click();
        EXPECT_TRUE(none.Boxes().empty());
        ASSERT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), before + 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp ORDER BY cID DESC")).toString(),
                  QString::fromLatin1(stored));
    }
    void TestBody() override {}
};

} // namespace

// What a person types into the amount box is read in the number form of the run: the decimal
// separator and the group separator both pass where they stand (2.000 is two thousand where
// the comma is the decimal separator), a text that is not one number of that form is refused
// with string 353 and is never read as some other amount; what is saved is the stored form.
TEST_F(ExpensesTest, TypedAmountsAreReadInTheRunsNumberForm)
{
    const struct {
        Locale locale;
        const char *keys;
        const char *box;      // the box once left; "" when the amount is refused
        const char *stored;   // the stored form once saved
    } cases[] = {
        {kDe, "2.000", "2.000,00", "2000.00"},
        {kDe, "1.234,50", "1.234,50", "1234.50"},
        {kDe, "1234,5", "1.234,50", "1234.50"},
        {kDe, "1.234.567,8", "1.234.567,80", "1234567.80"},
        {kDe, "0,5", "0,50", "0.50"},
        {kDe, ",5", "0,50", "0.50"},
        {kDe, "12", "12,00", "12.00"},
        {kDe, "12.50", "", ""},
        {kDe, "1,234.50", "", ""},
        {kDe, "1,2,3", "", ""},
        {kEl, "2.000", "2.000,00", "2000.00"},
        {kEl, "1.234,50", "1.234,50", "1234.50"},
        {kEl, "99.99", "", ""},
        {kFr, "1.000.000,1", "1.000.000,10", "1000000.10"},
        {kFr, "0,75", "0,75", "0.75"},
        {kEn, "1,234.50", "1,234.50", "1234.50"},
        {kEn, "2,000", "2,000.00", "2000.00"},
        {kEn, "2.000", "2.00", "2.00"},
        {kEn, ".5", "0.50", "0.50"},
        {kEn, "12x", "12.00", "12.00"},   // the letter never reaches the box
        {kEn, "12,50", "", ""},
        {kEn, "1.234,50", "", ""},
    };
    for (const auto &c : cases) {
        const QLocale locale(c.locale.language, c.locale.territory);
        SCOPED_TRACE(QStringLiteral("%1 typed in %2").arg(QString::fromLatin1(c.keys), locale.name()).toStdString());
        const auto [w, before, typed, messages, box] = AmountTyping::IntoNewExpense(c.locale, c.keys);
        EXPECT_EQ(typed, QString::fromLatin1(c.keys).remove(u'x'));
        const QString expected = QString::fromUtf8(c.box);
        if (expected.isEmpty()) {
            EXPECT_EQ(messages, QStringList{BoxText(353)});
            // Never read as another amount: the box holds no amount the save would take.
            EXPECT_EQ(box, amounts::Show(0));
            AmountTyping::SaveIsRefused(w, before);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_EQ(box, expected);
            EXPECT_EQ(Cell(w, w->lstLog->Row(), E::colAmount), expected);
            AmountTyping::SaveStores(w, before, c.stored);
        }
        frmDailyExp::Unload();
    }
}

// An amount means the same number in every later run: saved under one locale it is stored in
// the one stored form, and a run under another locale shows it, totals it and saves it again
// as the same amount.
TEST_F(ExpensesTest, AnAmountSavedUnderOneLocaleIsTheSameAmountUnderAnother)
{
    // No message on the way: every amount is one of its locale.
    BoxWatcher boxes;
    InitSeparators(QLocale(QLocale::Greek, QLocale::Greece));
    frmDailyExp *w = Open();
    Fill(w, QStringLiteral("Ταξί"), QStringLiteral("Design"), 0, QStringLiteral("1.234,5"));
    w->btnSave_Click();
    w->btnAdd->click();
    Fill(w, QStringLiteral("Kiosk"), QStringLiteral("Design"), 0, QStringLiteral("0,99"));
    w->btnSave_Click();
    frmDailyExp::Unload();
    ASSERT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 2")).toString(), QStringLiteral("0.99"));

    const struct {
        Locale locale;
        const char *first, *second, *total;
    } runs[] = {
        {kEn, "1,234.50", "0.99", "1,235.49"},
        {kDe, "1.234,50", "0,99", "1.235,49"},
        {kFr, "1.234,50", "0,99", "1.235,49"},
    };
    for (const auto &r : runs) {
        const QLocale locale(r.locale.language, r.locale.territory);
        SCOPED_TRACE(locale.name().toStdString());
        InitSeparators(locale);
        w = Open();
        ASSERT_EQ(w->lstLog->Rows(), 2);
        EXPECT_EQ(Cell(w, 0, E::colAmount), QString::fromUtf8(r.first));
        EXPECT_EQ(Cell(w, 1, E::colAmount), QString::fromUtf8(r.second));
        EXPECT_EQ(w->lTotal->Caption(), QString::fromUtf8(r.total));
        // Another field changed and saved: the amount stays the same amount.
        SelectRow(w, 0);
        EXPECT_EQ(w->txtAmount->text(), QString::fromUtf8(r.first));
        w->txtPayee->setText(QStringLiteral("Taxi ") + locale.name());
        w->txtAmount_LostFocus();
        w->btnSave_Click();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("1234.50"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 1")).toString(),
                  QStringLiteral("Taxi ") + locale.name());
        frmDailyExp::Unload();
    }
}

// An earlier build's amount that the opening could not read (1.234: English 1.234 or 1234 with
// the decimal comma) is shown as it stands and is no amount until the person corrects it.
TEST_F(ExpensesTest, AnAmountThatCouldNotBeReadMustBeCorrectedBeforeItIsSaved)
{
    AddExpense(5, Today(), 0, QStringLiteral("Old Inn"), QStringLiteral("1.234"));
    AddExpense(6, Today(), 0, QStringLiteral("Kiosk"), QStringLiteral("2.00"));
    frmDailyExp *w = Open();
    ASSERT_EQ(w->lstLog->Rows(), 2);
    EXPECT_EQ(Cell(w, 0, E::colAmount), QStringLiteral("1.234"));
    // It counts for nothing in the total: another locale would count it for another amount.
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("2.00"));
    SelectRow(w, 0);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1.234"));
    w->txtPayee->setText(QStringLiteral("Old Inn Ltd"));
    {
        BoxWatcher boxes;
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + QStringLiteral("\n\n- ") + BoxText(308));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("1.234"));
    w->txtAmount->setText(QStringLiteral("1,234"));
    w->txtAmount_LostFocus();
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1,234.00"));
    BoxWatcher none;
    w->btnSave_Click();
    EXPECT_TRUE(none.Boxes().empty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("1234.00"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 5")).toString(), QStringLiteral("Old Inn Ltd"));
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("1,236.00"));
}

// Half a cent rounds up in decimal; an amount at the calculator's limit or above is refused
// with a message of its own; the box takes an amount of any length and never cuts it.
TEST_F(ExpensesTest, AmountsRoundHalfUpAndTheLimitIsToldNeverCut)
{
    const struct {
        Locale locale;
        const char *keys;
        const char *box;        // the box once left; "" when refused
        int16_t message;        // the message of a refusal
        const char *stored;
    } cases[] = {
        {kEn, "1.005", "1.01", 0, "1.01"},
        {kEn, "2.675", "2.68", 0, "2.68"},
        {kDe, "1,005", "1,01", 0, "1.01"},
        {kEn, "0.125", "0.13", 0, "0.13"},
        {kEn, "999999999999.99", "999,999,999,999.99", 0, "999999999999.99"},
        {kEn, "1000000000000", "", 344, ""},
        {kDe, "1.000.000.000.000,00", "", 344, ""},
        {kEn, "12345678901234567", "", 344, ""},
        {kEn, "123456789012345678901234.50", "", 344, ""},
        {kEn, "1234567890123456789012345678901234567890", "", 344, ""},
    };
    for (const auto &c : cases) {
        const QLocale locale(c.locale.language, c.locale.territory);
        SCOPED_TRACE(QStringLiteral("%1 typed in %2").arg(QString::fromLatin1(c.keys), locale.name()).toStdString());
        const auto [w, before, typed, messages, box] = AmountTyping::IntoNewExpense(c.locale, c.keys);
        // Every key typed is in the box: nothing is cut.
        EXPECT_EQ(typed, QString::fromLatin1(c.keys));
        if (c.message != 0) {
            EXPECT_EQ(messages, QStringList{BoxText(c.message)});
            EXPECT_EQ(box, amounts::Show(0));
            AmountTyping::SaveIsRefused(w, before);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_EQ(box, QString::fromUtf8(c.box));
            AmountTyping::SaveStores(w, before, c.stored);
        }
        frmDailyExp::Unload();
    }
    // A long amount pasted whole is kept whole too, and the save names the limit.
    InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
    frmDailyExp *w = Open();
    if (w->lstLog->Row() >= 0 && RowOf(w, w->lstLog->Row()).id)
        w->btnAdd->click();
    Fill(w, QStringLiteral("Shop"), QStringLiteral("Design"), 0, QString());
    const QString pasted = QStringLiteral("123,456,789,012,345,678,901,234.50");
    w->txtAmount->setText(pasted);
    EXPECT_EQ(w->txtAmount->text(), pasted);
    BoxWatcher boxes;
    w->btnSave_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + QStringLiteral("\n\n- ") + BoxText(344));
}

TEST_F(ExpensesTest, TheTreeOffersOnlyTasksThatTakeExpensesAndAProjectClickChangesNothing)
{
    frmDailyExp *w = Open();
    QStringList texts;
    for (int i = 1; i <= w->MyTree->Count(); ++i)
        texts << w->MyTree->Nodes(i)->Text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Design")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Archive")));
    EXPECT_TRUE(w->MyTree->isHidden());
    w->btnDown_Click();
    EXPECT_FALSE(w->MyTree->isHidden());
    w->MyTree_NodeClick(w->MyTree->Nodes(1));   // a project
    EXPECT_EQ(RowOf(w, 0).taskId, std::nullopt);
    EXPECT_FALSE(w->MyTree->isHidden());
    Fill(w, QString(), QStringLiteral("Design"), -1, QString());
    EXPECT_EQ(RowOf(w, 0).taskId, 10.0);
    EXPECT_EQ(RowOf(w, 0).projId, 1.0);
    EXPECT_EQ(w->lTask->Caption(), QStringLiteral("Design"));
    EXPECT_TRUE(w->MyTree->isHidden());
}

TEST_F(ExpensesTest, ALanguageSwitchRelabelsEverythingButTheDay)
{
    frmDailyExp *w = Open();
    const QString day = w->lblDay->Caption();
    PrevLangID = 0;
    LangID = 1;
    w->ApplyLang();
    EXPECT_EQ(w->btnSave->text(), GetLangString(903));
    EXPECT_EQ(w->AFLabel4->Caption(), GetLangString(311));
    EXPECT_EQ(w->mnuExp_Save->text(), GetLangString(272));
    EXPECT_EQ(w->mnuExp->title(), GetLangString(270));
    EXPECT_EQ(w->lblDay->Caption(), day);
    EXPECT_EQ(w->PayeePrompt, GetLangString(320));
    // Not the title: the window keeps its own name in every language, on its frame too.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manage Daily Expenses"));
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Manage Daily Expenses"));
    w->AddNewExp();
    EXPECT_EQ(Cell(w, w->lstLog->Row(), E::colPayee), GetLangString(320));
    EXPECT_NE(GetLangString(320), QStringLiteral("(new expense)"));
    LangID = 0;
}

// The new row speaks the language in force: a switch (a flag, or a language saved in the options,
// which goes the flag's way) re-captions the prompt of a new row whose payee is still the prompt.
// Opened, its payee box is empty, and its Save names the payee as missing, in that language; a
// prompt of any language typed as the payee is no payee either. Nothing is stored.
TEST_F(ExpensesTest, TheNewRowsPromptSpeaksTheLanguageInForce)
{
    const QString nl = QStringLiteral("\n");
    frmMain *main = frmMain::Get();
    const struct {
        int16_t from;
        int16_t to;
    } switches[] = {{0, 1}, {3, 0}, {2, 3}};
    for (const auto &sw : switches) {
        SCOPED_TRACE(sw.from * 10 + sw.to);
        ASSERT_TRUE(main->SwitchLanguage(sw.from));
        frmDailyExp *w = Open();
        ASSERT_EQ(w->lstLog->Rows(), 1);
        ASSERT_EQ(Cell(w, 0, E::colPayee), GetLangString(320));
        // An amount typed before the switch: the row has unsaved changes, its payee still the prompt.
        w->txtAmount->setText(QStringLiteral("12"));
        ASSERT_TRUE(main->SwitchLanguage(sw.to));
        EXPECT_EQ(Cell(w, 0, E::colPayee), GetLangString(320));
        EXPECT_EQ(RowOf(w, 0).payee, GetLangString(320));

        SelectRow(w, 0);
        EXPECT_TRUE(w->txtPayee->text().isEmpty());
        Fill(w, QString(), QStringLiteral("Design"), 0, QStringLiteral("12"));
        {
            BoxWatcher boxes;
            w->btnSave_Click();
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + nl + "- " + BoxText(355));
        }
        // Whatever way it reaches the store, a row that is no expense yet is told as the form
        // tells it, never with the store's own words.
        {
            BoxWatcher boxes;
            EXPECT_NE(w->AddDaily(0), 0);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + nl + "- " + BoxText(355));
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 0);
        frmDailyExp::Unload();
    }

    ASSERT_TRUE(main->SwitchLanguage(0));
    frmDailyExp *w = Open();
    const QStringList prompts = GetLangStringsAll(320);
    ASSERT_EQ(prompts.size(), 4);
    for (const QString &prompt : prompts) {
        SCOPED_TRACE(prompt.toStdString());
        SelectRow(w, 0);
        Fill(w, prompt, QStringLiteral("Design"), 0, QStringLiteral("3"));
        BoxWatcher boxes;
        w->btnSave_Click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + nl + "- " + BoxText(355));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 0);
}

// Project and task names show whole in the editor and in its tree wherever the daily log shows
// them whole, in every language; a name longer than the room (up to the 60 characters a name
// may have) shows whole as a tooltip.
TEST_F(ExpensesTest, ProjectAndTaskNamesShowWholeOrAsATooltip)
{
    const QString medium = QStringLiteral("Northwind Renovation");
    const QString longName = QStringLiteral("Κέντρο Πολιτισμού και Τεχνών του Δήμου Θεσσαλονίκης, ανακαίνιση").left(60);
    const QString longTask = QStringLiteral("Architectural survey of the east wing and the courtyard roofs").left(60);
    using namespace testdata;
    ASSERT_EQ(modDBchr::SaveReferenceDownload(
                  Batch({Project(5, medium.toStdString().c_str(), "TRUE", {Task(50, "Site visit", "TRUE")}),
                         Project(6, longName.toStdString().c_str(), "TRUE", {Task(60, longTask.toStdString().c_str(), "TRUE")})},
                        {}),
                  false),
              0);
    AddExpense(1, Today(), 0, QStringLiteral("Shop"), QStringLiteral("1.00"), QVariant(), QString(), 36000, 50, 5);
    AddExpense(2, Today(), 0, QStringLiteral("Shop"), QStringLiteral("2.00"), QVariant(), QString(), 36000, 60, 6);
    // The daily log's room for the same names.
    frmDaily *daily = frmDaily::Get();
    daily->show();
    frmDailyExp *w = Open();
    const auto width = [](const QWidget *on, const QString &text) { return QFontMetrics(on->font()).horizontalAdvance(text); };
    ASSERT_LE(width(daily->lProj, medium), daily->lProj->contentsRect().width()) << "the daily log shows it whole";

    for (int lang : {0, 1, 2, 3}) {
        SCOPED_TRACE(lang);
        PrevLangID = LangID;
        LangID = int16_t(lang);
        w->ApplyLang();
        daily->ApplyLang();
        EXPECT_LE(width(w->lblProj, w->lblProj->Caption()), w->lblProj->contentsRect().width()) << "its caption whole";
        EXPECT_GE(w->lProj->contentsRect().width(), daily->lProj->contentsRect().width());
        EXPECT_GE(w->lTask->contentsRect().width(), daily->lTask->contentsRect().width());

        SelectRow(w, 0);
        EXPECT_EQ(w->lProj->Caption(), medium);
        EXPECT_LE(width(w->lProj, medium), w->lProj->contentsRect().width());
        EXPECT_TRUE(w->lProj->toolTip().isEmpty());
        EXPECT_TRUE(w->lTask->toolTip().isEmpty());

        SelectRow(w, 1);
        EXPECT_EQ(w->lProj->Caption(), longName);
        EXPECT_EQ(w->lProj->toolTip(), longName);
        EXPECT_EQ(w->lTask->Caption(), longTask);
        EXPECT_EQ(w->lTask->toolTip(), longTask);
    }
    PrevLangID = LangID;
    LangID = 0;
    w->ApplyLang();

    // The tree drops down at least as wide as the daily log's; the nodes too long for it carry
    // their whole names as tooltips, the others none.
    w->btnDown_Click();
    ASSERT_FALSE(w->MyTree->isHidden());
    EXPECT_GE(w->MyTree->width(), daily->MyTree->width());
    int checked = 0;
    for (int i = 1; i <= w->MyTree->Count(); ++i) {
        const forms::Node *n = w->MyTree->Nodes(i);
        const bool tooLong = n->Text() == longName || n->Text() == longTask;
        EXPECT_EQ(n->toolTip(0), tooLong ? n->Text() : QString()) << n->Text().toStdString();
        checked += tooLong ? 1 : 0;
    }
    EXPECT_EQ(checked, 2);
}

// Names from the service show as they are written, in the editor's labels, in their tooltips
// and in the tree's, never read as markup.
TEST_F(ExpensesTest, MarkedUpNamesShowAsTheyAreWritten)
{
    const QString project = QStringLiteral("<b>Bold</b> & Sons: renovation of the east wing <img src=x>").left(60);
    const QString task = QStringLiteral("Mallory <i>survey</i> of the courtyard roofs and the gutters").left(60);
    using namespace testdata;
    ASSERT_EQ(modDBchr::SaveReferenceDownload(
                  Batch({Project(6, project.toStdString().c_str(), "TRUE", {Task(60, task.toStdString().c_str(), "TRUE")})}, {}),
                  false),
              0);
    AddExpense(1, Today(), 0, QStringLiteral("Shop"), QStringLiteral("2.00"), QVariant(), QString(), 36000, 60, 6);
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    for (forms::Label *l : {w->lProj, w->lTask}) {
        EXPECT_FALSE(testenv::ReadsMarkup(l)) << l->objectName().toStdString();
        ASSERT_FALSE(l->toolTip().isEmpty()) << "too long for its room";
        EXPECT_EQ(testenv::TipShows(l->toolTip()), l->Caption());
    }
    EXPECT_EQ(w->lProj->Caption(), project);
    EXPECT_EQ(w->lTask->Caption(), task);

    w->btnDown_Click();
    int tipped = 0;
    for (int i = 1; i <= w->MyTree->Count(); ++i) {
        const forms::Node *n = w->MyTree->Nodes(i);
        if (n->toolTip(0).isEmpty())
            continue;
        EXPECT_EQ(testenv::TipShows(n->toolTip(0)), n->Text());
        ++tipped;
    }
    EXPECT_EQ(tipped, 2);
}

TEST_F(ExpensesTest, UnloadingClearsTheLoadedFlag)
{
    Open();
    EXPECT_TRUE(FormLoaded[fiDailyExp]);
    frmDailyExp::Unload();
    EXPECT_FALSE(FormLoaded[fiDailyExp]);
}
