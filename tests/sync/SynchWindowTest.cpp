// The synchronisation window through its controls, without the service: the day lists, the
// range check with its message, the skip boxes, the log and its full-text box, the received
// tree with expand and collapse, the menus' views, the toolbar marker and the captions.
#include "ui/FMessage.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Units.h"
#include "store/modDBchr.h"
#include "sync/frmSynch.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TestEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

using namespace modMain;

namespace {

// Fixture for the synchronisation window tests. Each test starts from a freshly opened program
// folder with a current user. TearDown puts the language back to 0 so a test that switches
// language does not carry it into the next one, unloads both windows and closes the database last.
class SynchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp when a helper fails, so the test body never runs
        // against a folder or user that was not set up.
        ASSERT_NO_FATAL_FAILURE(testenv::OpenProgramFolder(m_dir));
        ASSERT_NO_FATAL_FAILURE(testenv::AddCurrentUser());
    }
    void TearDown() override
    {
        // The language is a global, so a test that loops over languages would otherwise leave the
        // next test in Greek or another language.
        LangID = 0;
        frmSynch::Unload();
        frmMain::Unload();
        testenv::CloseDatabase();
    }

    // Inserts one tblDaily row with a fixed name, start time 3600, 60 seconds, task 10 and
    // category 100. The day is stored as a yyyymmdd number in a double. A negative user, the
    // default, means CurrentUserID. The started value is written as given; the day-list test shows
    // that rows with 1 or 2 are left out of the lists.
    static void AddEntry(double id, int32_t day, int started, int user = -1)
    {
        DB->Execute(QStringLiteral("INSERT INTO tblDaily (cID, cUsrID, cName, cStarted, cStarttime, cSec, cDate, "
                                   "cTaskID, cCatID, cChk) VALUES (?, ?, 'x', ?, 3600, 60, ?, 10, 100, 0)"),
                    dao::dbFailOnError, {id, user < 0 ? int(CurrentUserID) : user, started, double(day)});
    }
    // Inserts one tblDailyExp row for the current user, with expense 7, amount '1.00', task 10,
    // project 1 and the given yyyymmdd day.
    static void AddExpense(double id, int32_t day)
    {
        DB->Execute(QStringLiteral("INSERT INTO tblDailyExp (cID, cUsrID, cExpID, cAmount, cDate, cTime, cTaskID, "
                                   "cProjID, cPayee, cChk) VALUES (?, ?, 7, '1.00', ?, 0, 10, 1, 'p', 0)"),
                    dao::dbFailOnError, {id, CurrentUserID, double(day)});
    }

    // Starts at index 1 to skip the <ALL> item at index 0. It returns the day numbers kept as item
    // data, in list order.
    static QList<int> Days(const forms::ComboBox *list)
    {
        QList<int> out;
        for (int i = 1; i < list->ListCount(); ++i)
            out << list->ItemData(i);
        return out;
    }

    // Picks an item as the person does: the list changes and tells of the pick.
    static void Pick(forms::ComboBox *list, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
        // The signal is therefore emitted by hand so the window's pick handler runs.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // The next message box: its text and whether its icon shows, then OK.
    struct Box {
        QString text;
        bool icon = false;
        bool seen = false;
    };
    // Must be called before the action that opens the box. That box runs modally inside the call,
    // and this timer fires from within its event loop. Every 20 ms it looks for an active FMessage
    // with a btnOK button, records the text and icon, and clicks OK. After 5000 ms without a box
    // it stops and frees itself, leaving seen false. The Box must outlive the watch.
    static void WatchNextBox(Box *box)
    {
        auto *timer = new QTimer;
        auto *clock = new QElapsedTimer;
        clock->start();
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, clock, box] {
            auto *m = qobject_cast<FMessage *>(QApplication::activeModalWidget());
            QAbstractButton *ok = m ? m->findChild<QAbstractButton *>(QStringLiteral("btnOK")) : nullptr;
            // The timer and clock are freed as soon as a box is found or time runs out, so one
            // watch handles at most one box.
            if (ok || clock->elapsed() > 5000) {
                timer->stop();
                timer->deleteLater();
                delete clock;
            }
            if (ok) {
                box->seen = true;
                box->text = m->lblMessage->text();
                // The icon counts as shown unless it was explicitly hidden.
                box->icon = !m->picIcon->isHidden();
                ok->click();
            }
        });
        timer->start();
    }

    // Folder filled in by OpenProgramFolder and used as the program folder for the whole test.
    QString m_dir;
};

} // namespace

// Day lists keep each day once, in ascending order. They leave out rows whose started value is 1
// or 2 and rows of another user. 20070105 is entered twice but appears once.
TEST_F(SynchWindowTest, TheDayListsHoldAllThenTheDaysWithRecordedEntries)
{
    AddEntry(1, 20070110, 0);
    AddEntry(2, 20070105, 0);
    AddEntry(3, 20070105, 0);
    AddEntry(4, 20070120, 1);                 // the timers window's running row
    AddEntry(5, 20070121, 2);                 // and a parked one
    AddEntry(6, 20070122, 0, CurrentUserID + 7);   // another person's
    AddExpense(1, 20070203);
    frmSynch *w = frmSynch::Get();
    for (forms::ComboBox *list : {w->cmbTimeFrom, w->cmbTimeTo, w->cmbExpFrom, w->cmbExpTo}) {
        EXPECT_EQ(list->List(0), QStringLiteral("<ALL>"));
        EXPECT_EQ(list->ListIndex(), 0);
    }
    // Rows 4, 5 and 6 are missing, so only 20070105 and 20070110 remain.
    EXPECT_EQ(Days(w->cmbTimeFrom), (QList<int>{20070105, 20070110}));
    EXPECT_EQ(Days(w->cmbTimeTo), (QList<int>{20070105, 20070110}));
    EXPECT_EQ(Days(w->cmbExpFrom), QList<int>{20070203});
    // The item text is the short-date form of the day kept as its data.
    EXPECT_EQ(w->cmbTimeFrom->List(1), ShortDateText(QDate(2007, 1, 5)));
}

TEST_F(SynchWindowTest, WithoutEntriesTheListsHoldOnlyAll)
{
    frmSynch *w = frmSynch::Get();
    EXPECT_EQ(w->cmbTimeFrom->ListCount(), 1);
    EXPECT_EQ(w->cmbExpTo->ListCount(), 1);
}

// With days 0105, 0110 and 0115, index 0 is <ALL>, 1 is 0105, 2 is 0110 and 3 is 0115.
TEST_F(SynchWindowTest, PickingInOneListOfAPairMovesTheOther)
{
    AddEntry(1, 20070105, 0);
    AddEntry(2, 20070110, 0);
    AddEntry(3, 20070115, 0);
    frmSynch *w = frmSynch::Get();
    Pick(w->cmbTimeFrom, 2);
    EXPECT_EQ(w->cmbTimeTo->ListIndex(), 2) << "To follows a day picked while it shows <ALL>";
    Pick(w->cmbTimeTo, 3);
    EXPECT_EQ(w->cmbTimeFrom->ListIndex(), 2) << "both on days: nothing else moves";
    Pick(w->cmbTimeTo, 1);
    EXPECT_EQ(w->cmbTimeFrom->ListIndex(), 2) << "a From after To is allowed until the send";
    // Setting To back to <ALL> returns From to <ALL> as well, from index 2 to 0.
    Pick(w->cmbTimeTo, 0);
    EXPECT_EQ(w->cmbTimeFrom->ListIndex(), 0);
    EXPECT_EQ(w->cmbExpFrom->ListIndex(), 0) << "the other pair is not touched";
}

// CheckDates returns true when it refuses the range and shows message 832 with its icon. It
// returns false when the range passes. Only the kinds not skipped by their box are checked.
TEST_F(SynchWindowTest, TheRangeCheckRefusesAReversedRangeOfAKindThatIsSent)
{
    AddEntry(1, 20070105, 0);
    AddEntry(2, 20070110, 0);
    AddExpense(1, 20070105);
    AddExpense(2, 20070110);
    frmSynch *w = frmSynch::Get();
    w->show();
    EXPECT_FALSE(w->CheckDates()) << "<ALL> on every list";

    // From on 0110 (index 2) and To on 0105 (index 1) gives a reversed time range.
    Pick(w->cmbTimeFrom, 2);
    Pick(w->cmbTimeTo, 1);
    Box box;
    // Armed before CheckDates, because the refusal box blocks inside that call.
    WatchNextBox(&box);
    EXPECT_TRUE(w->CheckDates());
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, GetLangString(832));
    EXPECT_TRUE(box.icon);

    // The same reversed time range does not stop a send of the expenses alone.
    w->chk[0]->click();
    EXPECT_FALSE(w->CheckDates());
    // A reversed expense range stops it; equal days pass.
    Pick(w->cmbExpFrom, 2);
    Pick(w->cmbExpTo, 1);
    Box second;
    WatchNextBox(&second);
    EXPECT_TRUE(w->CheckDates());
    EXPECT_TRUE(second.seen);
    // From and To both on index 2 (0110) are equal days and pass.
    Pick(w->cmbExpTo, 2);
    EXPECT_FALSE(w->CheckDates());
    // And a refused range sends nothing: the log stays empty.
    Pick(w->cmbExpTo, 1);
    Box third;
    WatchNextBox(&third);
    // btnConnect[1] is the send; it runs the same check, and the refusal leaves lstLog without
    // rows.
    w->btnConnect[1]->click();
    EXPECT_TRUE(third.seen);
    EXPECT_EQ(w->lstLog->Rows(), 0);
}

// The send button is disabled only while both skip boxes are ticked. Unticking either one enables
// it again.
TEST_F(SynchWindowTest, TickingBothSkipBoxesDisablesTheSend)
{
    frmSynch *w = frmSynch::Get();
    w->show();
    EXPECT_TRUE(w->btnConnect[1]->isEnabled());
    w->chk[0]->click();
    EXPECT_TRUE(w->btnConnect[1]->isEnabled());
    w->chk[1]->click();
    EXPECT_FALSE(w->btnConnect[1]->isEnabled());
    EXPECT_TRUE(w->mnuSynch_User->isEnabled()) << "the menu still runs the common start";
    w->chk[0]->click();
    EXPECT_TRUE(w->btnConnect[1]->isEnabled());
}

// UpdateLog adds one row per call and colours it by kind. Kinds 0 to 4 have their own back and
// fore colours, and only kind 1 is bold. Any other kind keeps the grid's default looks.
TEST_F(SynchWindowTest, LogLinesTakeTheLooksOfTheirKindAndAClickShowsTheWholeLine)
{
    frmSynch *w = frmSynch::Get();
    w->show();
    w->txtFull->setPlainText(QStringLiteral("before"));
    // No current cell, so a click on an empty log has no row to copy into the box.
    w->lstLog->setCurrentCell(-1, -1);
    emit w->lstLog->cellClicked(0, 0);
    EXPECT_EQ(w->txtFull->toPlainText(), QStringLiteral("before")) << "an empty log changes nothing";

    const struct {
        int kind, back, fore;
        bool bold;
    } looks[] = {
        {0, 0xF8E8D6, 0x000000, false}, {1, 0xF2D6B7, 0x000000, true}, {2, 0xF2D6B7, 0x000000, false},
        {3, 0x0000FF, 0xFFFFFF, false}, {4, 0xF8E8D6, 0x0000FF, false},
    };
    for (const auto &l : looks)
        w->UpdateLog(QStringLiteral("line %1").arg(l.kind), l.kind);
    w->UpdateLog(QStringLiteral("a long line of kind seven that the grid cuts but the box shows whole"), 7);
    // Five rows for kinds 0 to 4 plus the kind 7 row, so row index equals kind for the first five
    // rows.
    ASSERT_EQ(w->lstLog->Rows(), 6);
    for (const auto &l : looks) {
        EXPECT_EQ(w->lstLog->CellBackColorAt(l.kind, 0), l.back) << l.kind;
        EXPECT_EQ(w->lstLog->CellForeColorAt(l.kind, 0), l.fore) << l.kind;
        EXPECT_EQ(w->lstLog->CellFontBoldAt(l.kind, 0), l.bold) << l.kind;
    }
    // A new one-cell grid gives the default colours to compare with, so no colour needs to be
    // written out here.
    forms::FlexGrid fresh;
    fresh.SetRows(1);
    fresh.SetCols(1);
    EXPECT_FALSE(w->lstLog->CellFontBoldAt(5, 0));
    EXPECT_EQ(w->lstLog->CellBackColorAt(5, 0), fresh.CellBackColorAt(0, 0)) << "kind 7 keeps the grid's looks";
    EXPECT_EQ(w->lstLog->CellForeColorAt(5, 0), fresh.CellForeColorAt(0, 0));

    w->lstLog->setCurrentCell(5, 0);
    emit w->lstLog->cellClicked(5, 0);
    // A click copies the row's full TextMatrix text into txtFull, even where the grid cell shows
    // it cut.
    EXPECT_EQ(w->txtFull->toPlainText(), w->lstLog->TextMatrix(5, 0));
}

// A clicked line stands whole in the box below the log, from its first word to its last,
// wrapped at the box's width: the long lines the window writes, in each language.
TEST_F(SynchWindowTest, AClickedLongLineStandsWholeInTheBoxBelow)
{
    // Both windows are shown, and the test waits until txtFull is visible, so the box has its real
    // width before any scroll range is measured.
    frmMain::Get()->show();
    frmSynch *w = frmSynch::Get();
    w->show();
    ASSERT_TRUE(testenv::WaitFor([w] { return w->txtFull->isVisible(); }));
    for (int16_t lang = 0; lang < 4; ++lang) {
        SCOPED_TRACE(lang);
        LangID = lang;
        w->ApplyLang();
        // SetRows(0) clears the log, so each language starts from an empty log.
        w->lstLog->SetRows(0);
        // Another exchange under way, each refusal and failure of the service after "Request
        // failed:", and the projects the account no longer has.
        w->UpdateLog(GetLangString(1860), 1);
        for (int16_t id = 1400; id <= 1417; ++id) {
            w->UpdateLog(GetLangString(821), 1);
            w->UpdateLog(GetLangString(id), 3);
        }
        w->UpdateLog(GetLangString(821), 1);
        w->UpdateLog(GetLangString(862), 3);
        modDBchr::DownloadSummary summary;
        summary.unassigned = {QStringLiteral("Ξενοδοχείο Αιγαίο – νέος ιστότοπος")};
        w->UpdateResults(summary);
        ASSERT_GT(w->lstLog->Rows(), 20);
        for (int row = 0; row < w->lstLog->Rows(); ++row) {
            const QString line = w->lstLog->TextMatrix(row, 0);
            w->lstLog->setCurrentCell(row, 0);
            emit w->lstLog->cellClicked(row, 0);
            // Lets layout and scroll bars catch up with the new text before they are read.
            QApplication::processEvents();
            // The box's own text, its no-break spaces ("requête :") kept.
            EXPECT_EQ(w->txtFull->document()->toRawText(), line);
            // A maximum of 0 means the whole wrapped line fits, with no vertical or horizontal
            // scrolling.
            EXPECT_EQ(w->txtFull->verticalScrollBar()->maximum(), 0) << "scrolls: " << line.toStdString();
            EXPECT_EQ(w->txtFull->horizontalScrollBar()->maximum(), 0) << "scrolls sideways: " << line.toStdString();
        }
    }
}

TEST_F(SynchWindowTest, TheReceivedViewsShowTheTreeOverTheLogAndExpandAndCollapseIt)
{
    frmSynch *w = frmSynch::Get();
    w->show();
    // Before any receive: the message, without an icon for the projects, with one for the rest.
    Box none;
    WatchNextBox(&none);
    w->mnuView_RecProj->trigger();
    EXPECT_TRUE(none.seen);
    EXPECT_EQ(none.text, GetLangString(1994));
    EXPECT_FALSE(none.icon);
    Box noneExp;
    WatchNextBox(&noneExp);
    w->mnuView_RecExp->trigger();
    EXPECT_TRUE(noneExp.seen);
    EXPECT_EQ(noneExp.text, GetLangString(1994));
    EXPECT_TRUE(noneExp.icon);
    // The tree stays hidden while no reply has been received.
    EXPECT_FALSE(!w->MyTree->isHidden());

    // Two projects, one task and one category make four nodes, numbered from 1. Tags hold the
    // kind, the id and, for projects and tasks, the EXPENSES flag. A category sits under its task.
    w->ProjectsReply = QStringLiteral(
        "<?xml version=\"1.0\" ?>\n<PROJECTS><PROJECT><ID>1</ID><NAME>Alpha</NAME><EXPENSES>TRUE</EXPENSES>"
        "<TASK><NAME>Design</NAME><ID>10</ID><EXPENSES>FALSE</EXPENSES>"
        "<CATEGORY><ID>100</ID><NAME>Drawing</NAME></CATEGORY></TASK></PROJECT>"
        "<PROJECT><ID>2</ID><NAME>Beta</NAME><EXPENSES>TRUE</EXPENSES></PROJECT></PROJECTS>");
    w->ExpensesReply = QStringLiteral(
        "<?xml version=\"1.0\" ?>\n<EXPENSECATEGORIES><EXPCATEGORY><ID>7</ID><NAME>Taxi</NAME></EXPCATEGORY>"
        "</EXPENSECATEGORIES>");
    w->mnuView_RecProj->trigger();
    EXPECT_TRUE(!w->MyTree->isHidden());
    EXPECT_EQ(w->lblCon->Caption(), GetLangString(824));
    EXPECT_TRUE(w->mnuView_Expand->isVisible());
    EXPECT_TRUE(w->mnuView_Collapse->isVisible());
    ASSERT_EQ(w->MyTree->Count(), 4);
    EXPECT_EQ(w->MyTree->Nodes(1)->Tag(), QStringLiteral("isProj;1;TRUE"));
    EXPECT_EQ(w->MyTree->Nodes(2)->Tag(), QStringLiteral("isTask;10;FALSE"));
    EXPECT_EQ(w->MyTree->Nodes(3)->Tag(), QStringLiteral("isCateg;100"));
    EXPECT_EQ(w->MyTree->Nodes(3)->Parent(), w->MyTree->Nodes(2));

    // Expand and collapse set and clear Expanded on both the project and the task node, and the
    // tree stays shown.
    w->mnuView_Expand->trigger();
    EXPECT_TRUE(!w->MyTree->isHidden());
    EXPECT_TRUE(w->MyTree->Nodes(1)->Expanded());
    EXPECT_TRUE(w->MyTree->Nodes(2)->Expanded());
    w->mnuView_Collapse->trigger();
    EXPECT_TRUE(!w->MyTree->isHidden());
    EXPECT_FALSE(w->MyTree->Nodes(1)->Expanded());
    EXPECT_FALSE(w->MyTree->Nodes(2)->Expanded());

    // The expense view rebuilds the tree from ExpensesReply with one node per category and changes
    // the caption to 822.
    w->mnuView_RecExp->trigger();
    EXPECT_EQ(w->lblCon->Caption(), GetLangString(822));
    ASSERT_EQ(w->MyTree->Count(), 1);
    EXPECT_EQ(w->MyTree->Nodes(1)->Text(), QStringLiteral("Taxi"));

    // The log view hides the tree and the expand item and sets caption 801.
    w->mnuView_Log->trigger();
    EXPECT_FALSE(!w->MyTree->isHidden());
    EXPECT_FALSE(w->mnuView_Expand->isVisible());
    EXPECT_EQ(w->lblCon->Caption(), GetLangString(801));
}

// ApplyLang reads every caption through GetLangString under the current LangID. Each caption must
// therefore match the string for that language.
TEST_F(SynchWindowTest, CaptionsInTheFourLanguages)
{
    frmSynch *w = frmSynch::Get();
    for (int lang = 0; lang < 4; ++lang) {
        LangID = int16_t(lang);
        w->ApplyLang();
        EXPECT_EQ(w->frTimeLogs->title(), GetLangString(803)) << lang;
        EXPECT_EQ(w->frExpenses->title(), GetLangString(807)) << lang;
        EXPECT_EQ(w->lbl[0]->Caption(), GetLangString(804)) << lang;
        EXPECT_EQ(w->lbl[4]->Caption(), GetLangString(805)) << lang;
        EXPECT_EQ(w->lbl[5]->Caption(), GetLangString(806)) << lang;
        EXPECT_EQ(w->btnConnect[1]->text(), GetLangString(809)) << lang;
        EXPECT_EQ(w->btnExit->text(), GetLangString(905)) << lang;
        EXPECT_EQ(w->mnuSynch->title(), GetLangString(880)) << lang;
        EXPECT_EQ(w->mnuSynch_All->text(), GetLangString(881)) << lang;
        EXPECT_EQ(w->mnuView_RecExp->text(), GetLangString(884)) << lang;
        EXPECT_EQ(w->mnuHelp_Frm->text(), GetLangString(959)) << lang;
        EXPECT_FALSE(GetLangString(809).isEmpty());
    }
    // The loop would also pass if all languages shared one text. This shows that 803 really
    // differs between English and Greek.
    LangID = 0;
    const QString english = GetLangString(803);
    LangID = 1;
    EXPECT_NE(GetLangString(803), english) << "Greek has its own text";
    // The main window's language switch reaches this window.
    frmMain::Get()->imgFlag_Click(1);
    EXPECT_EQ(w->frTimeLogs->title(), GetLangString(803));
    frmMain::Get()->imgFlag_Click(0);
}

TEST_F(SynchWindowTest, TheWindowHoldsItsRightColumnAndMovesTheToolbarMarker)
{
    frmMain *main = frmMain::Get();
    main->show();
    frmSynch *w = frmSynch::Get();
    w->show();
    QApplication::processEvents();
    for (QWidget *c : std::initializer_list<QWidget *>{w->frTimeLogs, w->frExpenses, w->btnConnect[0], w->btnConnect[1],
                                                       w->btnExit, w->lstLog, w->txtFull}) {
        // Each control's rectangle, mapped into the window's coordinates, must lie inside the
        // window.
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << c->objectName().toStdString();
    }
    // Activating the window moves the main window's shMenu marker 15 units above the top of
    // btn[3].
    w->Form_Activate();
    EXPECT_EQ(forms::Top(main->shMenu), forms::Top(main->btn[3]) - 15);
}
