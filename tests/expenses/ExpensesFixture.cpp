/*
 * Sets up the expense tests. Each test starts with US number separators, AutoSynch at 0, and a
 * saved catalogue of three projects with one task each plus two expense categories. Tests add rows
 * straight into tblDailyExp with AddExpense, open the day form with Open, and type into it with
 * Fill, which drives the form's own handlers. Scalar and Count pass queries on to the store
 * fixture.
 */
#include "tests/expenses/ExpensesFixture.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "tests/support/ReferenceBatch.h"
#include "tests/store_queries/StoreFixture.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMain;

namespace exptest {

void ExpensesTest::SetUp()
{
    FrameTest::SetUp();
    InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
    AutoSynch = 0;
    AddCatalogue();
}

void ExpensesTest::TearDown()
{
    // The form is unloaded before the frame is torn down. The separators are reset afterwards so
    // that a locale switched by one test does not carry into the next.
    frmDailyExp::Unload();
    FrameTest::TearDown();
    InitSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ExpensesTest::AddCatalogue()
{
    using namespace testdata;
    const ReceivedBatch catalogue = Batch({Project(1, "Alpha", "TRUE", {Task(10, "Design", "TRUE")}),
                                           Project(2, "Beta", "TRUE", {Task(20, "Build", "TRUE")}),
                                           Project(3, "Closed", "TRUE", {Task(30, "Archive", "FALSE")})},
                                          {ExpCateg(3, "Fuel"), ExpCateg(4, "Meals")});
    // A nonzero result from the save fails the setup at once.
    ASSERT_EQ(modDBchr::SaveReferenceDownload(catalogue, false), 0);
}

void ExpensesTest::AddExpense(double id, int dayKey, int chk, const QString &payee, const QString &amount,
                              const QVariant &code, const QString &comment, double time, double task,
                              double project, double category)
{
    // Values follow the column list: the category goes into cExpID, and the day key is stored as a
    // double in cDate.
    DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                               "cProjID, cPayee, cCode, cChk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                dao::dbFailOnError,
                {id, CurrentUserID, category, amount, double(dayKey), time, task, project, payee, code, chk});
    if (!comment.isEmpty())
        DB->Execute(QStringLiteral("INSERT INTO tblDailyExpComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                    dao::dbFailOnError, {id, CurrentUserID, comment});
}

frmDailyExp *ExpensesTest::Open()
{
    frmDailyExp *w = frmDailyExp::Get();
    w->show();
    QApplication::processEvents();
    return w;
}

void ExpensesTest::Fill(frmDailyExp *w, const QString &payee, const QString &taskText, int categoryIndex,
                        const QString &amount, const QString &code, const QString &memo)
{
    w->txtPayee->setText(payee);
    if (!taskText.isEmpty()) {
        // Nodes are counted from 1. The first node with that text and a parent, so a task rather
        // than a project, is clicked.
        for (int i = 1; i <= w->MyTree->Count(); ++i) {
            forms::Node *n = w->MyTree->Nodes(i);
            if (n->Text() == taskText && n->Parent()) {
                w->MyTree_NodeClick(n);
                break;
            }
        }
    }
    if (categoryIndex >= 0) {
        w->cmbExpCat->SetListIndex(categoryIndex);
    }
    w->txtAmount->setText(amount);
    // setText fires no focus handler, so the lost-focus handler is called directly to reformat the
    // amount.
    w->txtAmount_LostFocus();
    if (!code.isEmpty())
        w->txtCodeID->setText(code);
    if (!memo.isEmpty())
        w->txtComments->setPlainText(memo);
}

QVariant ExpensesTest::Scalar(const QString &sql, const QVariantList &params)
{
    return storetest::StoreFixture::Scalar(sql, params);
}

int ExpensesTest::Count(const QString &sql, const QVariantList &params)
{
    return storetest::StoreFixture::Count(sql, params);
}

int32_t ExpensesTest::Today()
{
    return DateToLong(QDate::currentDate());
}

} // namespace exptest
