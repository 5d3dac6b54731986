// The expenses window's editor fields and commands through its real controls: the amount box's
// keys, the time picker on the time, the calculator on the amount, the menus' enabled states by
// row state, the day buttons, the deletes with their questions, and closing (or switching days)
// with unsaved rows.
#include "tests/expenses/ExpensesFixture.h"

#include "base/Amounts.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "frame/ShutDown.h"
#include "expenses/ExpenseRules.h"
#include "expenses/frmCalc.h"
#include "platform/dao/dao.h"
#include "platform/forms/Tag.h"
#include "platform/forms/Units.h"
#include "options_help/frmHlp.h"
#include "store/modDBchr.h"
#include "tests/support/SendStates.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "ui/frmCal.h"
#include "ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace modMain;
using exptest::ExpensesTest;
using frametest::BoxText;
using frametest::BoxWatcher;
using E = frmDailyExp;

namespace {

constexpr int kDay1 = 20240310;
constexpr int kDay2 = 20240315;

QString Cell(frmDailyExp *w, int row, int col)
{
    return w->lstLog->TextMatrix(row, col);
}

void SelectRow(frmDailyExp *w, int row)
{
    w->lstLog->SetRow(row);
    w->lstLog_Click();
}

void ChooseDay(frmDailyExp *w, int32_t dayKey)
{
    w->cmbDays->SetListIndex(FindComboData(dayKey, w->cmbDays));
}

// Keys as the keyboard sends them: a press and a release with the key's text.
void Type(QWidget *target, const QString &keys)
{
    for (QChar c : keys) {
        int code = c.toUpper().unicode();
        QString text(c);
        if (c == u'\b') {
            code = Qt::Key_Backspace;
        } else if (c == u'\r') {
            code = Qt::Key_Return;
        } else if (c == u'\x1b') {
            code = Qt::Key_Escape;
        }
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
}

// A row clicked with the mouse, as a person clicks it (on its payee).
void ClickRowWithMouse(frmDailyExp *w, int row)
{
    const QRect cell = w->lstLog->visualRect(w->lstLog->model()->index(row, E::colPayee));
    QTest::mouseClick(w->lstLog->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// A key on the grid, and what the window does once the grid has moved its current row.
void GridKey(frmDailyExp *w, Qt::Key key)
{
    QTest::keyClick(w->lstLog, key);
    testenv::WaitFor([] { return false; }, 30);
}

// Runs work on a modal window once it shows (the window runs for real meanwhile).
template <class W>
void WhenShown(std::function<void(W *)> work)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        W *w = W::Peek();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        work(w);
    });
    timer->start();
}

// Opens a menu as the menu bar does (its entries are then set) and closes it again.
void OpenMenu(QMenu *menu)
{
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    menu->hide();
}

} // namespace

// ---- the editor fields ----------------------------------------------------------------------

// Digits and both separators pass as typed (so that a group separator can be typed); the text
// is read in the locale's number form when the box is left.
TEST_F(ExpensesTest, TheAmountBoxTakesDigitsAndBothSeparatorsAsTyped)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *typed;
        const char *shown;   // the box while typing
        const char *left;    // the box once left ("" with the refusal)
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "12", "12", "12.00"},
        {QLocale::English, QLocale::UnitedStates, "1,234.5", "1,234.5", "1,234.50"},
        {QLocale::English, QLocale::UnitedStates, "1234,5", "1234,5", ""},
        {QLocale::English, QLocale::UnitedStates, "0.5", "0.5", "0.50"},
        {QLocale::English, QLocale::UnitedStates, ",5", ",5", ""},
        {QLocale::English, QLocale::UnitedStates, "1a;: 2 3", "123", "123.00"},
        {QLocale::English, QLocale::UnitedStates, "1-23", "1-23", ""},
        {QLocale::English, QLocale::UnitedStates, "129\b", "12", "12.00"},
        {QLocale::English, QLocale::UnitedStates, "1.2.3", "1.2.3", ""},
        {QLocale::Greek, QLocale::Greece, "1.234,5", "1.234,5", "1.234,50"},
        {QLocale::Greek, QLocale::Greece, "1234.5", "1234.5", ""},
        {QLocale::Greek, QLocale::Greece, ",5", ",5", "0,50"},
        {QLocale::Greek, QLocale::Greece, ".5", ".5", ""},
        {QLocale::Greek, QLocale::Greece, "1,2.3", "1,2.3", ""},
        {QLocale::French, QLocale::France, "7,25", "7,25", "7,25"},
        {QLocale::French, QLocale::France, "7.25", "7.25", ""},
        {QLocale::German, QLocale::Germany, "1000000,1", "1000000,1", "1.000.000,10"},
        {QLocale::German, QLocale::Germany, "2.000", "2.000", "2.000,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        InitSeparators(QLocale(c.language, c.territory));
        frmDailyExp *w = Open();
        const int row = w->lstLog->Row();
        w->txtAmount->clear();
        Type(w->txtAmount, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->txtAmount->text(), QString::fromLatin1(c.shown));
        BoxWatcher boxes;
        w->txtAmount_LostFocus();
        const QString left = QString::fromLatin1(c.left);
        if (left.isEmpty()) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, BoxText(353));
            EXPECT_EQ(w->txtAmount->text(), amounts::Show(0));
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(w->txtAmount->text(), left);
            EXPECT_EQ(Cell(w, row, E::colAmount), left);
            EXPECT_EQ(RowOf(w, row).mark, ExpenseDayModel::Mark::Unsaved);
        }
        frmDailyExp::Unload();
    }
}

// The ways a text comes into the amount box: typed key by key, pasted, or committed by an input
// method (as many keyboard layouts give the minus sign).
struct Arrival {
    const char *name;
    std::function<void(QLineEdit *box, const QString &text)> put;
};
const Arrival kArrivals[] = {
    {"typed", [](QLineEdit *box, const QString &text) { Type(box, text); }},
    {"pasted",
     [](QLineEdit *box, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keySequence(box, QKeySequence::Paste);
     }},
    {"input method",
     [](QLineEdit *box, const QString &text) {
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(box, &commit);
     }},
};

// A minus, every other sign a person may type for one, and an amount in brackets (the
// accountants' way of writing a refund) reach the amount check in every locale, however they come
// into the box, and are refused there as negative: a refund is never stored as a charge. Other
// characters stay out.
TEST_F(ExpensesTest, SignsForMinusAndBracketsReachTheAmountCheckHoweverTheyComeIn)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *text;    // UTF-8
        const char *shown;   // the box once it is in
        const char *left;    // the box once left
    } cases[] = {
        {QLocale::French, QLocale::France, "-3,20", "-3,20", "-3,20"},
        {QLocale::English, QLocale::UnitedStates, "-3.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "-12", "-12", "-12.00"},
        {QLocale::German, QLocale::Germany, "-1.234,5", "-1.234,5", "-1.234,50"},
        {QLocale::Greek, QLocale::Greece, "-0,5", "-0,5", "-0,50"},
        {QLocale::English, QLocale::UnitedStates, "\u22123.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "\u20123.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "\u20133.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "\u20143.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "\u20153.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "\ufe633.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "\uff0d3.20", "-3.20", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "(3.20)", "(3.20)", "-3.20"},
        {QLocale::English, QLocale::UnitedStates, "(1,234.5)", "(1,234.5)", "-1,234.50"},
        {QLocale::English, QLocale::UnitedStates, "(3a.2b0)x", "(3.20)", "-3.20"},
        {QLocale::Greek, QLocale::Greece, "(3,20)", "(3,20)", "-3,20"},
        {QLocale::Greek, QLocale::Greece, "\u22121.234,5", "-1.234,5", "-1.234,50"},
        {QLocale::French, QLocale::France, "(3,20)", "(3,20)", "-3,20"},
        {QLocale::French, QLocale::France, "\u2212 7,25 \u20ac", "-7,25", "-7,25"},
        {QLocale::German, QLocale::Germany, "(1.234,50)", "(1.234,50)", "-1.234,50"},
        {QLocale::German, QLocale::Germany, "\u20133,20", "-3,20", "-3,20"},
    };
    const QString nl = QStringLiteral("\n");
    for (const auto &c : cases) {
        for (const Arrival &way : kArrivals) {
            SCOPED_TRACE(std::string(c.text) + " " + way.name);
            InitSeparators(QLocale(c.language, c.territory));
            frmDailyExp *w = Open();
            Fill(w, QStringLiteral("Refund desk"), QStringLiteral("Design"), 0, QString());
            w->txtAmount->clear();
            way.put(w->txtAmount, QString::fromUtf8(c.text));
            EXPECT_EQ(w->txtAmount->text(), QString::fromUtf8(c.shown));
            BoxWatcher boxes;
            w->txtAmount_LostFocus();
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(w->txtAmount->text(), QString::fromUtf8(c.left));
            EXPECT_EQ(Cell(w, w->lstLog->Row(), E::colAmount), QString::fromUtf8(c.left));
            w->btnSave_Click();
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, BoxText(359) + nl + nl + "- " + BoxText(341));
            EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 0);
            frmDailyExp::Unload();
        }
    }
}

// A text pasted, or committed by an input method, goes in as its characters typed one by one
// would, over a selection too: what the box drops leaves it as it was.
TEST_F(ExpensesTest, ATextThatIsNotTypedGoesInAsItsKeysWould)
{
    const struct {
        const char *before;
        int from, length;   // the selection, or the cursor (length 0)
        const char *text;   // UTF-8
        const char *after;
    } cases[] = {
        {"12.50", 0, 5, "abc", "12.50"},
        {"12.50", 0, 5, "\u22124", "-4"},
        {"12.50", 2, 0, "3 4x", "1234.50"},
        {"12.50", 5, 0, "\t\n", "12.50"},
        {"12.50", 1, 1, "(", "1(.50"},
        {"", 0, 0, "Total: $ 1,234.50 USD", "1,234.50"},
    };
    frmDailyExp *w = Open();
    for (const auto &c : cases) {
        for (const Arrival &way : kArrivals) {
            SCOPED_TRACE(std::string(c.before) + " + " + c.text + " " + way.name);
            w->txtAmount->setText(QString::fromUtf8(c.before));
            if (c.length > 0)
                w->txtAmount->setSelection(c.from, c.length);
            else
                w->txtAmount->setCursorPosition(c.from);
            way.put(w->txtAmount, QString::fromUtf8(c.text));
            EXPECT_EQ(w->txtAmount->text(), QString::fromUtf8(c.after));
            EXPECT_EQ(RowOf(w, w->OpenRow()).amount, QString::fromUtf8(c.after));
        }
    }
}

// ---- the row the editor shows ---------------------------------------------------------------

// An arrow key that moves the grid's highlight away from the row in the editor closes the
// editor: what is typed next reaches no expense, and Save writes none. A click on the
// highlighted row opens it, and then the edit and Save go to that row alone.
TEST_F(ExpensesTest, AnArrowKeyClosesTheEditorAndOnlyTheShownRowIsEdited)
{
    AddExpense(1, Today(), 0, QStringLiteral("Taxi"), QStringLiteral("12.50"));
    AddExpense(2, Today(), 0, QStringLiteral("Hotel"), QStringLiteral("80.00"));
    frmDailyExp *w = Open();
    w->lstLog->setFocus();
    const auto stored = [](int id) {
        return Scalar(QStringLiteral("SELECT cPayee || ' ' || cAmount FROM tblDailyExp WHERE cID = ?"), {id}).toString();
    };
    for (QLineEdit *box : {w->txtAmount, w->txtPayee}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ClickRowWithMouse(w, 0);
        ASSERT_EQ(w->txtPayee->text(), QStringLiteral("Taxi"));
        GridKey(w, Qt::Key_Down);
        ASSERT_EQ(w->lstLog->Row(), 1);
        EXPECT_EQ(w->txtPayee->text(), QString()) << "the editor shows no row";
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(w->btnSave->isEnabled());
        Type(box, QStringLiteral("15.75"));
        w->txtAmount_LostFocus();
        w->btnSave->click();
        w->btnSave_Click();
        EXPECT_EQ(stored(1), QStringLiteral("Taxi 12.50"));
        EXPECT_EQ(stored(2), QStringLiteral("Hotel 80.00"));
        EXPECT_EQ(w->CheckChanged(), 0);
    }

    // The highlighted row clicked: the edit and Save go to it.
    ClickRowWithMouse(w, 1);
    ASSERT_EQ(w->txtPayee->text(), QStringLiteral("Hotel"));
    w->txtAmount->setText(QStringLiteral("15.75"));
    w->txtAmount_LostFocus();
    w->btnSave->click();
    EXPECT_EQ(stored(1), QStringLiteral("Taxi 12.50"));
    EXPECT_EQ(stored(2), QStringLiteral("Hotel 15.75"));
}

// Every field and Save follow the row the editor shows, whatever the grid's current row is.
TEST_F(ExpensesTest, TheEditorsFieldsAndSaveGoToTheRowItShows)
{
    AddExpense(1, Today(), 0, QStringLiteral("Taxi"), QStringLiteral("12.50"), QStringLiteral("T1"));
    AddExpense(2, Today(), 0, QStringLiteral("Hotel"), QStringLiteral("80.00"), QStringLiteral("H1"));
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    // The current row moved by the program, not by the person.
    w->lstLog->SetRow(1);
    w->txtPayee->setText(QStringLiteral("Cab"));
    w->txtAmount->setText(QStringLiteral("15.75"));
    w->txtCodeID->setText(QStringLiteral("T2"));
    w->txtComments->setPlainText(QStringLiteral("airport"));
    w->cmbExpCat->SetListIndex(1);
    w->btnDown_Click();
    for (int i = 1; i <= w->MyTree->Count(); ++i)
        if (w->MyTree->Nodes(i)->Text() == QStringLiteral("Build"))
            w->MyTree_NodeClick(w->MyTree->Nodes(i));
    EXPECT_EQ(w->txtPayee->text(), QStringLiteral("Cab")) << "the editor still shows the same row";
    EXPECT_EQ(Cell(w, 1, E::colPayee), QStringLiteral("Hotel"));
    EXPECT_EQ(RowOf(w, 1).mark, ExpenseDayModel::Mark::Untouched);
    w->lstLog->SetRow(1);
    w->btnSave_Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee || '|' || cAmount || '|' || cCode || '|' || CAST(cExpID AS INTEGER) || '|' || CAST(cTaskID AS INTEGER) "
                                    "FROM tblDailyExp WHERE cID = 1"))
                  .toString(),
              QStringLiteral("Cab|15.75|T2|4|20"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cComments FROM tblDailyExpComments WHERE cID = 1")).toString(),
              QStringLiteral("airport"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee || '|' || cAmount || '|' || cCode || '|' || CAST(cExpID AS INTEGER) || '|' || CAST(cTaskID AS INTEGER) "
                                    "FROM tblDailyExp WHERE cID = 2"))
                  .toString(),
              QStringLiteral("Hotel|80.00|H1|3|10"));
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExpComments")), 1);
}

// New, a click on another row, Down onto the new row, a memo, Save: the new row's prompt never
// becomes a stored payee, and no expense without category or task is stored.
TEST_F(ExpensesTest, ANewRowLeftByTheArrowsIsNeverStoredHalfFilled)
{
    AddExpense(1, Today(), 0, QStringLiteral("Taxi"), QStringLiteral("12.50"));
    AddExpense(2, Today(), 0, QStringLiteral("Hotel"), QStringLiteral("80.00"));
    frmDailyExp *w = Open();
    w->lstLog->setFocus();
    w->btnAdd->click();
    ASSERT_EQ(w->lstLog->Rows(), 3);
    ClickRowWithMouse(w, 1);
    ASSERT_EQ(w->txtPayee->text(), QStringLiteral("Hotel"));
    GridKey(w, Qt::Key_Down);
    ASSERT_EQ(w->lstLog->Row(), 2);
    Type(w->txtComments, QStringLiteral("memo"));
    BoxWatcher boxes;
    w->btnSave->click();
    w->btnSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cPayee = ? OR cExpID = 0 OR cTaskID = 0"),
                    {GetLangString(320)}),
              0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cAmount FROM tblDailyExp WHERE cID = 2")).toString(), QStringLiteral("80.00"));
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExpComments")), 0);

    // Opened again, the new row takes the memo, and Save says what it still lacks.
    ClickRowWithMouse(w, 2);
    Type(w->txtComments, QStringLiteral("memo"));
    w->btnSave_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(359)));
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 2);
    // The window's own write of the half-filled row is refused too.
    EXPECT_NE(w->AddDaily(2), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 2);
}

// A press that moves the highlight and a release away from the row (no click on a row) closes
// the editor as the arrow keys do.
TEST_F(ExpensesTest, ARightClickThatMovesTheHighlightClosesTheEditor)
{
    AddExpense(1, Today(), 0, QStringLiteral("Taxi"), QStringLiteral("12.50"));
    AddExpense(2, Today(), 0, QStringLiteral("Hotel"), QStringLiteral("80.00"));
    frmDailyExp *w = Open();
    ClickRowWithMouse(w, 0);
    ASSERT_EQ(w->txtPayee->text(), QStringLiteral("Taxi"));
    const QRect cell = w->lstLog->visualRect(w->lstLog->model()->index(1, E::colPayee));
    QTest::mouseClick(w->lstLog->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    testenv::WaitFor([] { return false; }, 30);
    ASSERT_EQ(w->lstLog->Row(), 1);
    EXPECT_EQ(w->txtPayee->text(), QString());
    EXPECT_FALSE(w->txtAmount->isEnabled());
}

TEST_F(ExpensesTest, AChangedTimeMarksTheRowAndTheSameTimeDoesNot)
{
    AddExpense(5, Today(), 0, QStringLiteral("Shop"), QStringLiteral("2.00"), QVariant(), QString(), 36000);
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    EXPECT_EQ(w->lTime->Caption(), QStringLiteral("10:00:00"));
    frametest::Click(w->lTime);
    EXPECT_FALSE(w->picPicker->isHidden());
    // The picker writes back what the row holds: no edit.
    frametest::Click(w->picPicker->findChild<forms::Label *>(QStringLiteral("lblExit")));
    EXPECT_TRUE(w->picPicker->isHidden());
    EXPECT_EQ(w->lTime->Caption(), QStringLiteral("10:00"));
    EXPECT_EQ(w->CheckChanged(), 0);

    frametest::Click(w->lTime);
    Type(w->picPicker->findChild<QLineEdit *>(QStringLiteral("txtKey")), QStringLiteral("1430"));
    frametest::Click(w->picPicker->findChild<forms::Label *>(QStringLiteral("lblExit")));
    EXPECT_EQ(w->lTime->Caption(), QStringLiteral("14:30"));
    EXPECT_EQ(RowOf(w, 0).time, 52200.0);
    EXPECT_EQ(RowOf(w, 0).mark, ExpenseDayModel::Mark::Unsaved);
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_EQ(w->CheckChanged(), 1);
    w->btnSave_Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cTime FROM tblDailyExp WHERE cID = 5")).toInt(), 52200);

    // A new row's own time is no edit: closing it asks nothing.
    w->btnAdd_Click();
    w->mnuExp_Add_Click();
    EXPECT_EQ(w->CheckChanged(), 0);
}

TEST_F(ExpensesTest, ASentRowShowsItsOwnFieldsAfterTheNewRow)
{
    AddExpense(5, Today(), 1, QStringLiteral("Sent Ltd"), QStringLiteral("9.00"), QStringLiteral("S-9"),
               QStringLiteral("sent note"));
    frmDailyExp *w = Open();
    w->btnAdd_Click();
    ASSERT_TRUE(w->NewEntryMode);
    SelectRow(w, 0);
    EXPECT_EQ(w->txtPayee->text(), QStringLiteral("Sent Ltd"));
    EXPECT_EQ(w->txtCodeID->text(), QStringLiteral("S-9"));
    EXPECT_EQ(w->txtComments->toPlainText(), QStringLiteral("sent note"));
    EXPECT_FALSE(w->txtPayee->isEnabled());
    EXPECT_FALSE(w->imgCalc->isEnabled() && w->txtAmount->isEnabled());
    // Back on the new row: its fields are empty again.
    SelectRow(w, 1);
    EXPECT_EQ(w->txtPayee->text(), QString());
    EXPECT_EQ(w->txtCodeID->text(), QString());
}

// A task node whose tag, or its project's, is no id (an id too large to be held exactly is
// written as digits that read back as none) is no choice: the row keeps its task and project.
TEST_F(ExpensesTest, ATaskWhoseTreeTagIsNoIdIsNotTaken)
{
    AddExpense(1, Today(), 0, QStringLiteral("Taxi"), QStringLiteral("12.50"));
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    w->btnDown_Click();
    forms::Node *build = nullptr;
    for (int i = 1; i <= w->MyTree->Count(); ++i)
        if (w->MyTree->Nodes(i)->Text() == QStringLiteral("Build"))
            build = w->MyTree->Nodes(i);
    ASSERT_TRUE(build && build->Parent());
    for (forms::Node *bad : {build, build->Parent()}) {
        const QString tag = bad->Tag();
        bad->SetTag(QStringLiteral("200000000000000000"));
        w->MyTree_NodeClick(build);
        EXPECT_EQ(RowOf(w, 0).taskId, std::optional<double>(10)) << bad->Text().toStdString();
        EXPECT_EQ(RowOf(w, 0).projId, std::optional<double>(1)) << bad->Text().toStdString();
        EXPECT_EQ(RowOf(w, 0).mark, ExpenseDayModel::Mark::Untouched) << bad->Text().toStdString();
        bad->SetTag(tag);
    }
    // With its own tags the same node is taken.
    w->MyTree_NodeClick(build);
    EXPECT_EQ(RowOf(w, 0).taskId, std::optional<double>(20));
    EXPECT_EQ(RowOf(w, 0).projId, std::optional<double>(2));
}

TEST_F(ExpensesTest, TheTreeClosesFromTheProjectTheMemoAndARowClick)
{
    frmDailyExp *w = Open();
    w->btnDown->click();
    EXPECT_FALSE(w->MyTree->isHidden());
    frametest::Click(w->lProj);
    EXPECT_TRUE(w->MyTree->isHidden());
    w->btnDown->click();
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(w->txtComments, &focus);
    EXPECT_TRUE(w->MyTree->isHidden());
    w->btnDown->click();
    ASSERT_FALSE(w->MyTree->isHidden());
    SelectRow(w, 0);
    EXPECT_TRUE(w->MyTree->isHidden());
}

// ---- the calculator -------------------------------------------------------------------------

TEST_F(ExpensesTest, TheCalculatorWritesItsResultIntoTheAmount)
{
    frmDailyExp *w = Open();
    const int row = w->lstLog->Row();
    w->txtAmount->setText(QStringLiteral("12.50"));
    QString shownAtOpen, shownAfter;
    WhenShown<frmCalc>([&](frmCalc *calc) {
        shownAtOpen = calc->lOutp->Caption();
        // 12.50 + 2 × 3 = (left to right): 43.50
        for (forms::Label *key : {calc->f[1], calc->b[2], calc->f[3], calc->b[3], calc->f[0]})
            frametest::Click(key);
        shownAfter = calc->lOutp->Caption();
        frametest::Click(calc->lOK);
    });
    frametest::Click(w->imgCalc);
    EXPECT_EQ(shownAtOpen, QStringLiteral("12.50"));
    EXPECT_EQ(shownAfter, QStringLiteral("43.50"));
    EXPECT_EQ(frmCalc::Peek(), nullptr);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("43.50"));
    EXPECT_EQ(Cell(w, row, E::colAmount), QStringLiteral("43.50"));
    EXPECT_EQ(RowOf(w, row).mark, ExpenseDayModel::Mark::Unsaved);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("43.50"));
}

TEST_F(ExpensesTest, TheCalculatorsKeyboardAndItsErrorsLeaveTheAmountAlone)
{
    InitSeparators(QLocale(QLocale::Greek, QLocale::Greece));
    frmDailyExp *w = Open();
    w->txtAmount->setText(QStringLiteral("5,00"));
    // Typed: 1 + 2 + then 4 = gives 7,00; Enter writes it.
    QString afterChain, afterEquals;
    bool memoryShown = false;
    WhenShown<frmCalc>([&](frmCalc *calc) {
        Type(calc->txtKey, QStringLiteral("1+2+"));
        afterChain = calc->lOutp->Caption();
        Type(calc->txtKey, QStringLiteral("4="));
        afterEquals = calc->lOutp->Caption();
        frametest::Click(calc->m[2]);
        memoryShown = calc->shMem->isVisible();
        Type(calc->txtKey, QStringLiteral("\r"));
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w->txtAmount, &dbl);
    EXPECT_EQ(afterChain, QStringLiteral("3,00"));
    EXPECT_EQ(afterEquals, QStringLiteral("7,00"));
    EXPECT_TRUE(memoryShown);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("7,00"));

    // 7 ÷ 0 = shows the error; OK then leaves the box as it was.
    QString error;
    WhenShown<frmCalc>([&](frmCalc *calc) {
        Type(calc->txtKey, QStringLiteral("7/0="));
        error = calc->lOutp->Caption();
        frametest::Click(calc->lOK);
    });
    frametest::Click(w->imgCalc);
    EXPECT_EQ(error, GetLangString(1710, true));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("7,00"));

    // Closed without OK: the box keeps its text; Esc on the keys is Clear, not the close.
    QString cleared;
    WhenShown<frmCalc>([&](frmCalc *calc) {
        Type(calc->txtKey, QStringLiteral("99\x1b"));
        cleared = calc->lOutp->Caption();
        calc->reject();
    });
    frametest::Click(w->imgCalc);
    EXPECT_EQ(cleared, QStringLiteral("0,00"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("7,00"));
}

// ---- enabled states --------------------------------------------------------------------------

TEST_F(ExpensesTest, TheMenusOfferWhatTheRowsAllow)
{
    AddExpense(1, Today(), 0, QStringLiteral("Unsent"));
    AddExpense(2, Today(), 1, QStringLiteral("Sent"));
    AddExpense(3, Today(), 3, QStringLiteral("Rejected"));
    frmDailyExp *w = Open();
    ASSERT_EQ(w->lstLog->Rows(), 3);

    IsConnected = false;
    SelectRow(w, 0);
    OpenMenu(w->mnuSynch);
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
    EXPECT_FALSE(w->mnuSynch_Day->isEnabled());

    IsConnected = true;
    const struct {
        int row;
        bool item;
    } rows[] = {{0, true}, {1, false}, {2, true}};
    for (const auto &r : rows) {
        SelectRow(w, r.row);
        OpenMenu(w->mnuSynch);
        EXPECT_EQ(w->mnuSynch_Item->isEnabled(), r.item) << r.row;
        EXPECT_TRUE(w->mnuSynch_Day->isEnabled());
    }
    // A row with edits not saved, and a new row, are not sent.
    SelectRow(w, 0);
    w->txtPayee->setText(QStringLiteral("Edited"));
    OpenMenu(w->mnuSynch);
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
    w->btnAdd_Click();
    OpenMenu(w->mnuSynch);
    EXPECT_FALSE(w->mnuSynch_Item->isEnabled());
    IsConnected = false;

    // Deleting the day's sent expenses only with a sent row; deleting all days only with rows.
    OpenMenu(w->mnuExp);
    EXPECT_TRUE(w->mnuExp_DelDaySynch->isEnabled());
    OpenMenu(w->mnuDays);
    EXPECT_TRUE(w->mnuDays_DelAll->isEnabled());
    // The day read again once its sent expense is no longer sent, then once it has none.
    DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = 0 WHERE cID = 2"), dao::dbFailOnError);
    w->LoadDailyExp();
    OpenMenu(w->mnuExp);
    EXPECT_FALSE(w->mnuExp_DelDaySynch->isEnabled());
    DB->Execute(QStringLiteral("DELETE FROM tblDailyExp"), dao::dbFailOnError);
    w->LoadDailyExp();
    OpenMenu(w->mnuDays);
    EXPECT_FALSE(w->mnuDays_DelAll->isEnabled());
}

TEST_F(ExpensesTest, TheNewButtonTellsWhatItDoes)
{
    frmDailyExp *w = Open();
    frametest::Move(w->btnAdd);
    EXPECT_EQ(frmMain::Get()->lblMsg->Caption().trimmed(), GetLangString(978, true));
}

// ---- the days ----------------------------------------------------------------------------------

TEST_F(ExpensesTest, PreviousAndNextWalkTheDaysWithExpensesThenToday)
{
    AddExpense(1, kDay1);
    AddExpense(2, kDay2);
    AddExpense(3, kDay2);
    frmDailyExp *w = Open();
    ASSERT_EQ(forms::Tag(w->lblDay), QString::number(Today()));
    const struct {
        int button;
        int32_t shown;
        int rows;
    } steps[] = {
        {0, kDay2, 2}, {0, kDay1, 1}, {0, kDay1, 1},   // nothing before the first day
        {1, kDay2, 2}, {1, Today(), 1}, {1, Today(), 1},   // past the last day: today, then nothing
    };
    for (const auto &s : steps) {
        w->btnNP[size_t(s.button)]->click();
        EXPECT_EQ(forms::Tag(w->lblDay), QString::number(s.shown));
        EXPECT_EQ(w->cmbDays->ItemData(w->cmbDays->ListIndex()), s.shown);
        EXPECT_EQ(w->lstLog->Rows(), s.rows);
        EXPECT_FALSE(w->FillingFields);
    }
    // Today has no expenses: it shows one new row, ready.
    EXPECT_EQ(RowOf(w, 0).id, std::nullopt);
    EXPECT_TRUE(w->btnNP[0]->isEnabled());
}

TEST_F(ExpensesTest, SwitchingDaysAsksBeforeUnsavedRowsAreDropped)
{
    AddExpense(1, kDay1);
    AddExpense(2, kDay2, 0, QStringLiteral("Shop"));
    frmDailyExp *w = Open();
    ChooseDay(w, kDay2);
    SelectRow(w, 0);
    w->txtPayee->setText(QStringLiteral("Edited"));
    // One row: the singular sentence of its own.
    const QString question = BoxText(1882);
    // No: the list, the button and the calendar keep the day and its edit.
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        boxes.Answer(QStringLiteral("btnNo"));
        boxes.Answer(QStringLiteral("btnNo"));
        ChooseDay(w, kDay1);
        w->btnNP[0]->click();
        w->btnNewDate->click();
        ASSERT_EQ(boxes.Boxes().size(), 3u);
        for (const auto &b : boxes.Boxes()) {
            EXPECT_EQ(b.text, question);
            EXPECT_EQ(b.icon, 32);
        }
    }
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(kDay2));
    EXPECT_EQ(w->cmbDays->ItemData(w->cmbDays->ListIndex()), kDay2);
    EXPECT_EQ(Cell(w, 0, E::colPayee), QStringLiteral("Edited"));
    EXPECT_EQ(frmCal::Peek(), nullptr);
    // Yes: asked once, and the day goes.
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnYes"));
    w->btnNP[0]->click();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(kDay1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 2")).toString(), QStringLiteral("Shop"));
}

// Saving one row reads the day again: the edits of the other rows, saved or never saved, stay
// in their rows, still to be saved, and the total counts them.
TEST_F(ExpensesTest, SavingOneRowKeepsTheOtherRowsEdits)
{
    AddExpense(1, Today(), 0, QStringLiteral("A"), QStringLiteral("1.00"));
    AddExpense(2, Today(), 0, QStringLiteral("B"), QStringLiteral("2.00"));
    frmDailyExp *w = Open();
    SelectRow(w, 1);
    w->txtPayee->setText(QStringLiteral("B2"));
    w->btnAdd->click();
    ASSERT_EQ(w->lstLog->Rows(), 3);
    Fill(w, QStringLiteral("New shop"), QStringLiteral("Design"), 0, QStringLiteral("4"));
    SelectRow(w, 0);
    w->txtPayee->setText(QStringLiteral("A2"));
    {
        BoxWatcher boxes;
        w->btnSave->click();
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("A2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 2")).toString(), QStringLiteral("B"));
    ASSERT_EQ(w->lstLog->Rows(), 3);
    EXPECT_EQ(RowOf(w, 0).mark, ExpenseDayModel::Mark::Untouched);
    EXPECT_EQ(Cell(w, 1, E::colPayee), QStringLiteral("B2"));
    EXPECT_EQ(RowOf(w, 1).mark, ExpenseDayModel::Mark::Unsaved);
    EXPECT_EQ(Cell(w, 2, E::colPayee), QStringLiteral("New shop"));
    EXPECT_EQ(RowOf(w, 2).id, std::nullopt);
    EXPECT_EQ(w->CheckChanged(), 2);
    EXPECT_EQ(w->lTotal->Caption(), amounts::Show(700));
    // The kept rows save in their turn.
    SelectRow(w, 2);
    w->btnSave->click();
    SelectRow(w, 1);
    w->btnSave->click();
    EXPECT_EQ(w->CheckChanged(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cPayee IN ('A2', 'B2', 'New shop')")), 3);
}

// When the synchronisation window has sent the rows, the day is read again to show their new
// send states: the editor then shows no row, so that what a person types next reaches no other
// expense than the one it shows (the grid's first row became current with the reload).
TEST_F(ExpensesTest, AReloadAfterTheBulkUploadClosesTheEditor)
{
    AddExpense(1, Today(), 0, QStringLiteral("A"));
    AddExpense(2, Today(), 0, QStringLiteral("B"));
    frmDailyExp *w = Open();
    SelectRow(w, 1);
    ASSERT_EQ(w->txtPayee->text(), QStringLiteral("B"));
    // The service turned both down; the main window has the day read again.
    DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cChk = 3"), dao::dbFailOnError);
    frmMain::Get()->RefreshEditors();
    ASSERT_EQ(RowOf(w, 1).chk, 3);
    EXPECT_EQ(w->txtPayee->text(), QString());
    EXPECT_FALSE(w->txtPayee->isEnabled());
    EXPECT_FALSE(w->btnSave->isEnabled());

    // What a person types now goes nowhere; reopened, the row takes the edit.
    Type(w->txtPayee, QStringLiteral("B2"));
    w->btnSave->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("A"));
    SelectRow(w, 1);
    w->txtPayee->setText(QStringLiteral("B2"));
    w->btnSave->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("A"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 2")).toString(), QStringLiteral("B2"));
}

TEST_F(ExpensesTest, ADayFromTheCalendarJoinsTheList)
{
    AddExpense(1, kDay2);
    frmDailyExp *w = Open();
    const QDate day = LongToDate(kDay1).value();
    WhenShown<frmCal>([&](frmCal *cal) {
        cal->MyCal->setSelectedDate(day);
        cal->btnOK->click();
    });
    w->btnNewDate->click();
    EXPECT_EQ(forms::Tag(w->lblDay), QString::number(kDay1));
    EXPECT_GE(FindComboData(kDay1, w->cmbDays), 0);
    EXPECT_EQ(w->cmbDays->ItemData(w->cmbDays->ListIndex()), kDay1);
    EXPECT_EQ(w->lstLog->Rows(), 0);
    EXPECT_TRUE(w->btnNP[1]->isEnabled());
}

// Whatever way a day is reached, the total is that day's, in the locale's number form: the
// calendar's new day (an empty one shows zero), the arrows, the day list, a reload after the
// stored amounts changed, and the delete of the day.
TEST_F(ExpensesTest, EveryWayToADayShowsThatDaysTotal)
{
    InitSeparators(QLocale(QLocale::German, QLocale::Germany));
    AddExpense(1, kDay1, 0, QStringLiteral("A"), QStringLiteral("2.50"));
    AddExpense(2, kDay1, 0, QStringLiteral("B"), QStringLiteral("1.25"));
    AddExpense(3, kDay2, 0, QStringLiteral("C"), QStringLiteral("1000.00"));
    frmDailyExp *w = Open();
    ChooseDay(w, kDay2);
    ASSERT_EQ(w->lTotal->Caption(), QStringLiteral("1.000,00"));

    // A new day from the calendar, without expenses.
    const int32_t emptyDay = kDay1 - 1;
    WhenShown<frmCal>([&](frmCal *cal) {
        cal->MyCal->setSelectedDate(LongToDate(emptyDay).value());
        cal->btnOK->click();
    });
    w->btnNewDate->click();
    ASSERT_EQ(forms::Tag(w->lblDay), QString::number(emptyDay));
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("0,00")) << "the calendar's new day";

    w->btnNP[1]->click();
    ASSERT_EQ(forms::Tag(w->lblDay), QString::number(kDay1));
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("3,75")) << "the next day";

    ChooseDay(w, kDay2);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("1.000,00")) << "the day list";

    w->btnNP[0]->click();
    ASSERT_EQ(forms::Tag(w->lblDay), QString::number(kDay1));
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("3,75")) << "the previous day";

    // The day read again after its stored amounts changed (as after a send from elsewhere).
    DB->Execute(QStringLiteral("UPDATE tblDailyExp SET cAmount = '4.00' WHERE cID = 2"), dao::dbFailOnError);
    frmMain::Get()->RefreshEditors();
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("6,50")) << "the day read again";

    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnOK"));
    w->btnDelDate->click();
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("0,00")) << "the day deleted";
}

TEST_F(ExpensesTest, DeletingTheShownDayAsksAndLeavesTodayListedOnce)
{
    AddExpense(1, kDay1);
    AddExpense(2, kDay2, 0, QStringLiteral("A"), QStringLiteral("1.00"), QVariant(), QStringLiteral("note"));
    AddExpense(3, kDay2);
    frmDailyExp *w = Open();
    ChooseDay(w, kDay2);
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        w->btnDelDate->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(351));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cDate = ?"), {kDay2}), 2);
    EXPECT_EQ(w->lstLog->Rows(), 2);
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        w->btnDelDate->click();
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cDate = ?"), {kDay2}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExpComments WHERE cID = 2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
    EXPECT_EQ(w->lstLog->Rows(), 0);
    EXPECT_EQ(w->lblDay->Caption(), QString());
    EXPECT_FALSE(w->btnNP[0]->isEnabled());
    EXPECT_FALSE(w->btnNP[1]->isEnabled());
    EXPECT_FALSE(w->txtPayee->isEnabled());
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("0.00"));
    ASSERT_EQ(w->cmbDays->ListCount(), 2);
    EXPECT_EQ(w->cmbDays->ItemData(0), kDay1);
    EXPECT_EQ(w->cmbDays->ItemData(1), Today());
    // With no day shown there is nothing to delete, nor to add to.
    {
        BoxWatcher boxes;
        w->mnuDays_Del->trigger();
        w->mnuExp_Add->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(350));
        EXPECT_EQ(boxes.Boxes()[0].icon, 0);
        EXPECT_EQ(boxes.Boxes()[1].text, BoxText(365));
    }
    EXPECT_EQ(w->lstLog->Rows(), 0);
    // A day chosen from the list shows again.
    ChooseDay(w, kDay1);
    EXPECT_EQ(w->lstLog->Rows(), 1);
    EXPECT_TRUE(w->btnNP[0]->isEnabled());

    // Today with expenses is listed once after a deletion.
    AddExpense(9, Today());
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnOK"));
    w->mnuDays_Del->trigger();
    ASSERT_EQ(w->cmbDays->ListCount(), 1);
    EXPECT_EQ(w->cmbDays->ItemData(0), Today());
}

TEST_F(ExpensesTest, DeletingAllDaysAsksAndKeepsOtherPeoplesExpenses)
{
    AddExpense(1, kDay1);
    AddExpense(2, Today());
    DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                               "cProjID, cPayee, cChk) VALUES (50, ?, 3, '1.00', ?, 0, 10, 1, 'Other', 0)"),
                dao::dbFailOnError, {CurrentUserID + 1, double(kDay1)});
    frmDailyExp *w = Open();
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        w->mnuDays_DelAll->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(352));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 3);
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnOK"));
    w->mnuDays_DelAll->trigger();
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cUsrID = ?"), {CurrentUserID}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 1);
    EXPECT_EQ(w->lstLog->Rows(), 0);
    ASSERT_EQ(w->cmbDays->ListCount(), 1);
    EXPECT_EQ(w->cmbDays->ItemData(0), Today());
}

TEST_F(ExpensesTest, AFailedDeleteIsToldAndChangesNothing)
{
    AddExpense(1, Today());
    frmDailyExp *w = Open();
    DB->Close();
    for (QAction *a : {w->mnuDays_Del, w->mnuDays_DelAll}) {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnOK"));
        a->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 2u) << a->objectName().toStdString();
        EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(BoxText(343)));
        EXPECT_EQ(boxes.Boxes()[1].icon, 16);
        EXPECT_EQ(w->lstLog->Rows(), 1);
        EXPECT_EQ(forms::Tag(w->lblDay), QString::number(Today()));
    }
    // The row delete too, and the editor's edits reach the row afterwards.
    SelectRow(w, 0);
    {
        BoxWatcher boxes;
        w->btnDel->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(BoxText(343)));
    }
    EXPECT_FALSE(w->FillingFields);
    w->txtPayee->setText(QStringLiteral("Still edited"));
    EXPECT_EQ(Cell(w, 0, E::colPayee), QStringLiteral("Still edited"));
}

TEST_F(ExpensesTest, DeletingSentExpensesTakesTheDaysOrEveryDaysAndKeepsTheRest)
{
    AddExpense(1, kDay1, 1, QStringLiteral("Sent early"), QStringLiteral("1.00"), QVariant(), QStringLiteral("c1"));
    AddExpense(2, kDay2, 1, QStringLiteral("Sent"), QStringLiteral("2.00"));
    AddExpense(3, kDay2, 0, QStringLiteral("Unsent"), QStringLiteral("3.00"));
    AddExpense(4, kDay2, 2, QStringLiteral("Resend"), QStringLiteral("4.00"));
    frmDailyExp *w = Open();
    ChooseDay(w, kDay2);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("9.00"));
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnCancel"));
        w->mnuExp_DelDaySynch->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(300));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 4);
    {
        BoxWatcher boxes;
        w->mnuExp_DelDaySynch->trigger();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cID = 2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp WHERE cID = 1")), 1);
    ASSERT_EQ(w->lstLog->Rows(), 2);
    EXPECT_EQ(w->lTotal->Caption(), QStringLiteral("7.00"));
    EXPECT_EQ(FindComboText(QStringLiteral("Sent"), w->cmbPayee), -1);
    {
        BoxWatcher boxes;
        w->mnuExp_DelAllSynch->trigger();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExp")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT * FROM tblDailyExpComments WHERE cID = 1")), 0);
    EXPECT_EQ(w->lstLog->Rows(), 2);
}

// ---- closing -----------------------------------------------------------------------------------

TEST_F(ExpensesTest, ClosingAsksBeforeUnsavedRowsAreDropped)
{
    AddExpense(1, Today(), 0, QStringLiteral("A"));
    AddExpense(2, Today(), 0, QStringLiteral("B"));
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    w->txtPayee->setText(QStringLiteral("A2"));
    SelectRow(w, 1);
    w->txtCodeID->setText(QStringLiteral("X"));
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        w->btnExit->click();
        QApplication::processEvents();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, BoxText(360) + QStringLiteral(" 2 ") + BoxText(361));
        EXPECT_EQ(boxes.Boxes()[0].icon, 32);
    }
    EXPECT_EQ(frmDailyExp::Peek(), w);
    EXPECT_EQ(w->CheckChanged(), 2);
    // The menu's Close asks the same.
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        w->mnuExp_Exit->trigger();
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    // The end of the program asks too, and No keeps everything.
    {
        BoxWatcher boxes;
        boxes.Answer(QStringLiteral("btnNo"));
        modMain::ShutDown(true);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(frmDailyExp::Peek(), w);
        EXPECT_TRUE(FormLoaded[fiDailyExp]);
        EXPECT_TRUE(DB != nullptr);
    }
    BoxWatcher boxes;
    boxes.Answer(QStringLiteral("btnYes"));
    w->btnExit->click();
    for (int i = 0; i < 5 && frmDailyExp::Peek(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(frmDailyExp::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiDailyExp]);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT cPayee FROM tblDailyExp WHERE cID = 1")).toString(), QStringLiteral("A"));
}

TEST_F(ExpensesTest, ClosingWithNothingChangedAsksNothing)
{
    AddExpense(1, Today());
    frmDailyExp *w = Open();
    SelectRow(w, 0);
    BoxWatcher boxes;
    w->btnExit->click();
    for (int i = 0; i < 5 && frmDailyExp::Peek(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(frmDailyExp::Peek(), nullptr);
}

// ---- help and activation -----------------------------------------------------------------------

TEST_F(ExpensesTest, HelpOpensThisWindowsPageAndActivationMarksTheToolbar)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARV_SOURCE_DIR "/data/hlp_frmDailyExp_0.htm"),
                            m_dir + QStringLiteral("/hlp_frmDailyExp_0.htm")));
    frmDailyExp *w = Open();
    {
        BoxWatcher boxes;
        w->mnuHelp_Form->trigger();
        QApplication::processEvents();
    }
    ASSERT_NE(frmHlp::Peek(), nullptr);
    const QString shown = frmHlp::Peek()->WBr->source().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("hlp_frmDailyExp_0.htm"))) << shown.toStdString();
    frmHlp::Unload();
    frmMain *main = frmMain::Get();
    main->MarkToolbarEntry(0);
    w->Form_Activate();
    EXPECT_EQ(forms::Top(main->shMenu), forms::Top(main->btn[2]) - 15);
}
