/*
 * Test fixture for the daily log window, built on the frame fixture. SetUp loads reference data,
 * turns off automatic sending, sets a 09:00–17:00 work day and records today and yesterday as day
 * numbers; TearDown puts those globals back. Helpers seed tblDaily rows straight into the
 * database, open the window through the main frame, pick a day, click or edit a grid row, and read
 * back grid text, counts and stored comments. A test seeds entries with Entry before calling Open,
 * so the window loads them when it is built.
 */
#include "tests/timelog/DailyFixture.h"

#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Forms.h"
#include "base/RecArr.h"
#include "tests/support/ShownRows.h"
#include "tests/support/TestEnv.h"
#include "timelog/DailyRules.h"
#include "timelog/frmDaily.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QMouseEvent>

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMain;

namespace dailytest {

void DailyTest::SetUp()
{
    FrameTest::SetUp();
    // Reference data must exist before any entry is seeded, because Entry's rows name task 10 and
    // category 100.
    AddReferenceData(false);
    AutoSynch = 0;
    // Work-day bounds are seconds from midnight: 9 * 3600 = 32400 (09:00) and 17 * 3600 = 61200
    // (17:00).
    WorkDayStart = 9 * 3600;
    WorkDayEnd = 17 * 3600;
    // Day numbers come from DateToLong, the same form as the tblDaily cDate column and the combo
    // box data that ShowDay searches.
    m_today = DateToLong(QDate::currentDate());
    m_yesterday = DateToLong(QDate::currentDate().addDays(-1));
}

void DailyTest::TearDown()
{
    AutoSynch = 1;
    // 32400 and 61200 are the same 09:00 and 17:00 that SetUp writes, given as plain seconds.
    WorkDayStart = 32400;
    WorkDayEnd = 61200;
    // A null RecStart leaves no running timer from one test to the next.
    RecStart = QDateTime();
    FrameTest::TearDown();
}

void DailyTest::Entry(double id, int32_t day, double start, double sec, const QString &comment, int chk, int started,
                      const QString &name)
{
    // Every seeded entry belongs to the current user, task 10 and category 100. start and sec are
    // seconds, so an entry ends at start + sec.
    DB->Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, cTaskID, "
                               "cCatID, cChk) VALUES (?, ?, ?, ?, ?, ?, ?, 10, 100, ?)"),
                dao::dbFailOnError, {name, id, CurrentUserID, started, start, sec, double(day), chk});
    if (!comment.isEmpty())
        DB->Execute(QStringLiteral("INSERT INTO tblDailyComments (cID, cUsrID, cComments) VALUES (?, ?, ?)"),
                    dao::dbFailOnError, {id, CurrentUserID, comment});
}

frmDaily *DailyTest::Open()
{
    // The window is opened the way a click on the main frame's button opens it, not by building it
    // directly.
    frmMain *m = frmMain::Get();
    m->show();
    m->btn_MouseUp(1);
    // The condition never holds, so the wait runs out its whole limit before the window is looked
    // up.
    testenv::WaitFor([] { return false; }, 30);
    return frmDaily::Peek();
}

void DailyTest::ShowDay(frmDaily *w, int32_t day)
{
    // A negative index means the day is not among the combo's entries, which fails the test with
    // the day number.
    const int16_t i = FindComboData(day, w->cmbDays);
    ASSERT_GE(i, 0) << day;
    w->cmbDays->SetListIndex(i);
}

forms::Node *DailyTest::Category(frmDaily *w, const QString &tag)
{
    // Tree nodes are counted from 1. The first level-2 node whose tag matches is returned, or
    // nullptr if none matches.
    for (int i = 1; i <= w->MyTree->Count(); ++i)
        if (w->MyTree->Nodes(i)->Tag() == tag && NodeLevel(w->MyTree->Nodes(i)) == 2)
            return w->MyTree->Nodes(i);
    return nullptr;
}

void DailyTest::Edit(frmDaily *w, int r, const QString &start, const QString &end, const QString &comment)
{
    // The click handler loads the row into the editor. The texts set after it leave unsaved edits
    // that nothing stores.
    w->lstLog->SetRow(r);
    w->lstLog_Click();
    w->txtStart->setText(start);
    w->txtEnd->setText(end);
    w->txtComments->setPlainText(comment);
}

void DailyTest::ClickRow(frmDaily *w, int r)
{
    QWidget *vp = w->lstLog->viewport();
    // The click goes to the centre of the row's name cell, in viewport coordinates, so the view's
    // own mouse handling chooses the row.
    const QPointF at = w->lstLog->visualRect(w->lstLog->model()->index(r, dailyrules::ColName)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press carries the left button among the held buttons and the release carries none,
        // as a real click does.
        QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    ASSERT_EQ(w->lstLog->Row(), r);
}

QString DailyTest::Rows(frmDaily *w)
{
    using namespace dailyrules;
    QStringList out;
    for (int r = 0; r < w->lstLog->Rows(); ++r) {
        const auto cell = [&](int c) { return w->lstLog->TextMatrix(r, c); };
        // Rows without a task, such as free-time rows, get a "+" prefix. Each row reads as its
        // start and end texts joined by "-", and rows are separated by spaces.
        out << (!RowOf(w, r).taskId ? QStringLiteral("+") : QString()) + cell(ColStartText) + u'-'
                   + cell(ColEndText);
    }
    return out.join(u' ');
}

int DailyTest::Count(const QString &sql)
{
    // Only the first column of the first record is read, so the query must return at least one
    // row, as a COUNT does.
    auto rs = DB->OpenRecordset(sql);
    rs->MoveFirst();
    return rs->Value(0).toInt();
}

QString DailyTest::CommentOf(double id)
{
    auto rs = DB->OpenRecordset(QStringLiteral("SELECT cComments FROM tblDailyComments WHERE cID = ?"), dao::dbOpenDefault, {id});
    if (rs->RecordCount() == 0)
        return QStringLiteral("<none>");
    rs->MoveFirst();
    return rs->Value(0).toString();
}

} // namespace dailytest
