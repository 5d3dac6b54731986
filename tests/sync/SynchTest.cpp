// The synchronisation window's download against the reference service over HTTPS, into a real
// encrypted database: what a receive stores, counts and sweeps, and that a reply that is no
// whole tag tree never empties the person's reference tables.
#include "base/RequestGuard.h"
#include "frame/frmMain.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/TreeView.h"
#include "platform/registry/Registry.h"
#include "store/modDBchr.h"
#include "sync/frmSynch.h"
#include "tests/service/ServiceProcess.h"
#include "tests/service/TestCertificates.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTableWidgetItem>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace modMain;
using testsvc::ServiceProcess;

namespace {

// One account whose user name and password match the credentials SetUp stores: two projects, three
// tasks, three categories, five task-category links and two expense categories, the 2 + 3 + 3 + 5
// + 2 rows the tests count. The names hold Greek and accented letters and an apostrophe, and the
// row checks compare them as stored.
const char FullData[] = R"({
  "accounts": [
    { "username": "anna", "password": "pw", "fullname": "Anna",
      "categories": [ { "id": 100, "name": "Design" }, { "id": 101, "name": "Ανάπτυξη" }, { "id": 102, "name": "Rédaction" } ],
      "expenseCategories": [ { "id": 7, "name": "Hôtel" }, { "id": 8, "name": "Taxi" } ],
      "projects": [
        { "id": 1, "name": "Café", "tasks": [
            { "id": 10, "name": "Logo", "categories": [100, 101] },
            { "id": 11, "name": "Workshop", "expenses": false, "categories": [101, 102] } ] },
        { "id": 2, "name": "O'Neill", "expenses": false, "tasks": [ { "id": 20, "name": "Prüfung", "categories": [100] } ] } ] }
  ]
})";

// Project 2 with its task, task 11, category 102 and expense category 8 are gone.
const char SmallerData[] = R"({
  "accounts": [
    { "username": "anna", "password": "pw", "fullname": "Anna",
      "categories": [ { "id": 100, "name": "Design" }, { "id": 101, "name": "Ανάπτυξη" } ],
      "expenseCategories": [ { "id": 7, "name": "Hôtel" } ],
      "projects": [ { "id": 1, "name": "Café", "tasks": [ { "id": 10, "name": "Logo", "categories": [100, 101] } ] } ] }
  ]
})";

// SmallerData with a new expense category.
const char SmallerWithParking[] = R"({
  "accounts": [
    { "username": "anna", "password": "pw", "fullname": "Anna",
      "categories": [ { "id": 100, "name": "Design" }, { "id": 101, "name": "Ανάπτυξη" } ],
      "expenseCategories": [ { "id": 7, "name": "Hôtel" }, { "id": 9, "name": "Parking" } ],
      "projects": [ { "id": 1, "name": "Café", "tasks": [ { "id": 10, "name": "Logo", "categories": [100, 101] } ] } ] }
  ]
})";

// No categories and no projects at all, only expense category 7.
const char NoProjects[] = R"({
  "accounts": [ { "username": "anna", "password": "pw", "fullname": "Anna",
                  "expenseCategories": [ { "id": 7, "name": "Hôtel" } ] } ]
})";

// Each query's rows come back from Rows as single strings joined by "|", such as "1|Café|0|0". The
// expectations show cExp as -1 for a project or task listed with "expenses": false and 0
// otherwise.
const QString Projects = QStringLiteral("SELECT cProjID, cName, cChk, cExp FROM tblProjects");
const QString Tasks = QStringLiteral("SELECT cTaskID, cProjID, cChk, cExp FROM tblProjTasks");
const QString Categs = QStringLiteral("SELECT cCatID, cName, cChk FROM tblCategs");
const QString Links = QStringLiteral("SELECT cTaskID, cCatID, cChk FROM tblTaskCategs");
const QString ExpCategs = QStringLiteral("SELECT cExpID, cExpName, cChk FROM tblExpCategs");

// Each test opens its own program folder and database, with Anna as the current user and "pw" as
// her stored password.
class SynchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testenv::OpenProgramFolder(m_dir));
        TimeOut = 15;
        UserFullName = QStringLiteral("Anna");
        SetPassword(QStringLiteral("pw"));
        ASSERT_NO_FATAL_FAILURE(testenv::AddCurrentUser());
        // Clears the user's settings key, so the CheckTablesDate that the tests look for starts
        // empty.
        registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));
    }
    void TearDown() override
    {
        // The synchronisation window is unloaded before the main window it sits in, and the
        // database is closed last.
        frmSynch::Unload();
        frmMain::Unload();
        testenv::CloseDatabase();
    }

    static void SetPassword(const QString &password) { testenv::StoreCredentials(QStringLiteral("anna"), password); }

    // One receive from a service that serves data, with the given options (trusting the
    // authority of the certificate file trust in place of the service's own when given).
    void Receive(const char *data, QStringList options = {}, const QString &trust = QString())
    {
        ServiceProcess svc;
        // The case's own options come first and the data file last. svc is local, so each call
        // starts a fresh service and points the program at it.
        options << QStringLiteral("--data") << testsvc::WriteDataFile(data);
        ASSERT_TRUE(svc.start(options)) << svc.output().toStdString();
        svc.pointProgramHere();
        // TARV_CA_FILE is set only when a trust file is given.
        if (!trust.isEmpty())
            testenv::PutEnv("TARV_CA_FILE", trust.toLocal8Bit());
        // The whole receive runs inside this call, so the tables and the log can be read as soon
        // as it returns.
        frmSynch::Get()->btnConnect_Click(0);
    }

    static QStringList Rows(const QString &select) { return testenv::UserRows(select); }

    static QStringList Log()
    {
        QStringList out;
        forms::FlexGrid *grid = frmSynch::Get()->lstLog;
        // Only column 0 of each log row is read.
        for (int r = 0; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, 0);
        return out;
    }

    static QStringList Catalogue()
    {
        // The five catalogue tables in a fixed order, so two snapshots compare equal only when
        // every row is the same.
        return Rows(Projects) + Rows(Tasks) + Rows(Categs) + Rows(Links) + Rows(ExpCategs);
    }

    // "Request failed:" as the log shows it, on one line.
    static QString OneLine(QString text)
    {
        // Only CR LF pairs become a space; a lone LF or CR stays. "Request\r\nfailed" gives
        // "Request failed".
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        return text;
    }

    // Trimmed, so that Failed can join it to the reason with exactly one space.
    static QString FailedText() { return GetLangString(821, true).trimmed(); }
    // The log's row of a failed request with its reason.
    static QString Failed(const QString &reason) { return FailedText() + QStringLiteral(" ") + reason; }

    // The language string, a space, then the number, as the log writes its count rows.
    static QString Line(int id, int count) { return GetLangString(int16_t(id)) + QStringLiteral(" ") + QString::number(count); }

    QString m_dir;
};

} // namespace

TEST_F(SynchTest, TheWindowLoadsInTheDocumentAreaWithItsCaptions)
{
    frmSynch *w = frmSynch::Get();
    // FormLoaded[fiSynch] is set by Get and cleared by Unload; both are checked here.
    EXPECT_TRUE(FormLoaded[fiSynch]);
    ASSERT_NE(w->subWindow(), nullptr);
    EXPECT_EQ(w->subWindow()->mdiArea(), frmMain::Get()->mdi);
    w->show();
    EXPECT_FALSE(w->subWindow()->isHidden()) << "showing the window shows its frame";
    EXPECT_EQ(w->btnConnect[0]->text(), GetLangString(808));
    EXPECT_EQ(w->lblCon->Caption(), GetLangString(801));
    EXPECT_EQ(w->lblStatus->Caption(), GetLangString(802));
    // After a switch to language 3 the button must still show the lookup for 808, which now reads
    // under that language; LangID goes back to 0 so later tests see the default.
    LangID = 3;
    w->ApplyLang();
    EXPECT_EQ(w->btnConnect[0]->text(), GetLangString(808));
    LangID = 0;
    frmSynch::Unload();
    EXPECT_FALSE(FormLoaded[fiSynch]);
    // The frame is deleted through posted deferred deletions, so these must run before the area's
    // window list can be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmMain::Get()->mdi->subWindowList().isEmpty()) << "its frame goes with it";
}

TEST_F(SynchTest, AFirstReceiveStoresCountsAndResetsEveryMark)
{
    Receive(FullData);
    EXPECT_EQ(Rows(Projects), (QStringList{"1|Café|0|0", "2|O'Neill|0|-1"}));
    EXPECT_EQ(Rows(Tasks), (QStringList{"10|1|0|0", "11|1|0|-1", "20|2|0|0"}));
    EXPECT_EQ(Rows(Categs), (QStringList{"100|Design|0", "101|Ανάπτυξη|0", "102|Rédaction|0"}));
    EXPECT_EQ(Rows(Links), (QStringList{"10|100|0", "10|101|0", "11|101|0", "11|102|0", "20|100|0"}));
    EXPECT_EQ(Rows(ExpCategs), (QStringList{"7|Hôtel|0", "8|Taxi|0"}));
    const QStringList log = Log();
    // After a first receive, each of the five count rows must carry the number of rows just stored
    // in its table.
    for (const QString &line : {Line(827, 2), Line(828, 3), Line(829, 3), Line(830, 5), Line(831, 2)})
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << " in " << log.join(u'/').toStdString();
    EXPECT_TRUE(log.contains(GetLangString(846)));
    // A whole receive stores today's date, in the form DateToLong gives, under CheckTablesDate.
    EXPECT_EQ(registry::GetSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate")),
              QString::number(DateToLong(QDate::currentDate())));

    // The same again: nothing new, nothing removed.
    Receive(FullData);
    // The same data a second time: the count rows read 0, and the totals stay as they were.
    EXPECT_TRUE(Log().contains(Line(827, 0)));
    EXPECT_TRUE(Log().contains(Line(830, 0)));
    EXPECT_EQ(Rows(Projects).size(), 2);
    EXPECT_EQ(Rows(Links).size(), 5);
}

TEST_F(SynchTest, WhatTheServiceNoLongerListsIsRemoved)
{
    Receive(FullData);
    Receive(SmallerData);
    // Project 2 and task 20 are swept, and so are task 11 and category 102, which SmallerData no
    // longer lists.
    EXPECT_EQ(Rows(Projects), QStringList{"1|Café|0|0"});
    EXPECT_EQ(Rows(Tasks), QStringList{"10|1|0|0"});
    EXPECT_EQ(Rows(Categs), (QStringList{"100|Design|0", "101|Ανάπτυξη|0"}));
    EXPECT_EQ(Rows(Links), (QStringList{"10|100|0", "10|101|0"})) << "the links of removed tasks go with them";
    EXPECT_EQ(Rows(ExpCategs), (QStringList{"7|Hôtel|0", "8|Taxi|0"})) << "expense categories are kept";
    const QStringList log = Log();
    // The removed project's name stands on the row right after the heading row.
    const qsizetype at = log.indexOf(QStringLiteral("You have been unAssigned from the following Projects: "));
    ASSERT_GE(at, 0) << log.join(u'/').toStdString();
    EXPECT_EQ(log.value(at + 1), QStringLiteral("- O'Neill"));
}

TEST_F(SynchTest, AnEmptyProjectListEmptiesTheProjects)
{
    Receive(FullData);
    Receive(NoProjects);
    // With no projects listed, tasks, categories and links are emptied as well, while the two
    // expense categories from FullData stay.
    EXPECT_TRUE(Rows(Projects).isEmpty());
    EXPECT_TRUE(Rows(Tasks).isEmpty());
    EXPECT_TRUE(Rows(Categs).isEmpty());
    EXPECT_TRUE(Rows(Links).isEmpty());
    EXPECT_EQ(Rows(ExpCategs).size(), 2);
}

TEST_F(SynchTest, AReplyThatIsNoWholeTreeNeverEmptiesTheTables)
{
    Receive(FullData);
    // Fifteen rows from FullData. The date is cleared afterwards, so any case that counted as a
    // success would set it again.
    const QStringList before = Rows(Projects) + Rows(Tasks) + Rows(Categs) + Rows(Links) + Rows(ExpCategs);
    ASSERT_EQ(before.size(), 2 + 3 + 3 + 5 + 2);
    registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));

    const struct {
        const char *what;
        QStringList options;
        QString password;
    } cases[] = {
        {"garbage", {QStringLiteral("--garbage")}, QStringLiteral("pw")},
        {"projects cut after the head", {QStringLiteral("--truncate"), QStringLiteral("30"), QStringLiteral("--only"), QStringLiteral("projects")}, QStringLiteral("pw")},
        {"projects cut in a project", {QStringLiteral("--truncate"), QStringLiteral("100"), QStringLiteral("--only"), QStringLiteral("projects")}, QStringLiteral("pw")},
        {"only the head", {QStringLiteral("--truncate"), QStringLiteral("22"), QStringLiteral("--only"), QStringLiteral("projects")}, QStringLiteral("pw")},
        {"expenses cut", {QStringLiteral("--truncate"), QStringLiteral("40"), QStringLiteral("--only"), QStringLiteral("expenses")}, QStringLiteral("pw")},
        {"no expenses reply", {QStringLiteral("--error-page"), QStringLiteral("502"), QStringLiteral("--only"), QStringLiteral("expenses")}, QStringLiteral("pw")},
        {"error page", {QStringLiteral("--error-page"), QStringLiteral("500"), QStringLiteral("--only"), QStringLiteral("projects")}, QStringLiteral("pw")},
        {"wrong password", {}, QStringLiteral("nope")},
    };
    for (const auto &c : cases) {
        // The password is changed before each case and not reset; the wrong one is last, so the
        // earlier cases all use "pw".
        SetPassword(c.password);
        // SmallerData would sweep rows if it were stored, so an unchanged count shows that no case
        // stored or swept anything.
        Receive(SmallerData, c.options);
        const QStringList after = Rows(Projects) + Rows(Tasks) + Rows(Categs) + Rows(Links) + Rows(ExpCategs);
        EXPECT_EQ(after.size(), before.size()) << c.what;
        EXPECT_EQ(registry::GetSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate")),
                  QString())
            << c.what;
        EXPECT_FALSE(Log().contains(GetLangString(846))) << c.what;
        // The log row ending in "..." (text 845) must be missing whenever the projects reply
        // failed, the password was wrong or the reply was garbage; the expenses-only failures are
        // not checked for it.
        if (c.options.contains(QStringLiteral("projects")) || c.password != u"pw" || c.options.contains(QStringLiteral("--garbage"))) {
            EXPECT_FALSE(Log().contains(GetLangString(845) + QStringLiteral("..."))) << c.what << ": nothing to save";
        }
    }
    // The error reply is told in the log with its text.
    EXPECT_TRUE(Log().contains(Failed(modHttp::GetErrMsg(2)))) << Log().join(u'/').toStdString();
}

TEST_F(SynchTest, NoReplyIsLoggedForEachRequest)
{
    Receive(FullData);
    // An endpoint on port 1 of this machine, where the test starts no service, so both requests
    // get no reply.
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", "https://127.0.0.1:1");
    frmSynch::Get()->btnConnect_Click(0);
    // Two no-reply rows, one per request; the tables keep the two projects from the first receive.
    EXPECT_EQ(Log().count(GetLangString(1411)), 2);
    EXPECT_EQ(Rows(Projects).size(), 2);
    EXPECT_EQ(frmSynch::Get()->lblStatus->Caption(), GetLangString(928));
}

TEST_F(SynchTest, GoesWithTheMainWindow)
{
    frmSynch::Get()->show();
    // Unloading the main window also removes the synchronisation window once the deferred
    // deletions run: Peek gives null and the loaded flag is cleared.
    frmMain::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSynch::Peek(), nullptr);
    EXPECT_FALSE(FormLoaded[fiSynch]);
    // And it can be loaded again into a new main window.
    frmSynch *again = frmSynch::Get();
    // Get builds a new window inside the new main window's document area.
    EXPECT_EQ(again->subWindow()->mdiArea(), frmMain::Get()->mdi);
}

TEST_F(SynchTest, ItsFrameShowsTheWholeWindowInsideTheMainWindow)
{
    frmMain *main = frmMain::Get();
    main->show();
    frmSynch *w = frmSynch::Get();
    w->show();
    QApplication::processEvents();
    QMdiSubWindow *sub = w->subWindow();
    // The frame's widget must be at least the window's size hint in each direction.
    EXPECT_GE(sub->widget()->width(), w->sizeHint().width());
    EXPECT_GE(sub->widget()->height(), w->sizeHint().height());
    // Every button lies inside the window as the frame shows it.
    for (QPushButton *b : {w->btnConnect[0], w->btnExit}) {
        // Each button's rectangle, mapped into the window's coordinates, must lie inside the
        // window's rectangle.
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w->rect().contains(r)) << b->objectName().toStdString();
    }
}

TEST_F(SynchTest, ADailyDownloadThenAReceiveThatDropsAProjectRemovesItAndCountsOnlyWhatIsNew)
{
    {
        // The braces end svc before Receive below starts a service of its own; UpdateTables is the
        // daily download path.
        ServiceProcess svc;
        ASSERT_TRUE(svc.start({QStringLiteral("--data"), testsvc::WriteDataFile(FullData)})) << svc.output().toStdString();
        svc.pointProgramHere();
        ASSERT_TRUE(frmMain::Get()->UpdateTables());
    }
    ASSERT_EQ(Rows(Projects).size(), 2);

    // Project 2 with its task 20 is gone; project 3 with task 30 is new.
    QByteArray changed(FullData);
    // The replace needs FullData's exact text; the ASSERT_NE below stops the test if nothing was
    // replaced.
    changed.replace(R"({ "id": 2, "name": "O'Neill", "expenses": false, "tasks": [ { "id": 20, "name": "Prüfung", "categories": [100] } ] })",
                    R"({ "id": 3, "name": "Hotel", "tasks": [ { "id": 30, "name": "Rooms", "categories": [100] } ] })");
    ASSERT_NE(changed, QByteArray(FullData));
    Receive(changed.constData());
    EXPECT_EQ(Rows(Projects), (QStringList{"1|Café|0|0", "3|Hotel|0|0"}));
    EXPECT_EQ(Rows(Tasks), (QStringList{"10|1|0|0", "11|1|0|-1", "30|3|0|0"}));
    EXPECT_EQ(Rows(Links), (QStringList{"10|100|0", "10|101|0", "11|101|0", "11|102|0", "30|100|0"}));
    EXPECT_EQ(Rows(Categs).size(), 3);
    EXPECT_EQ(Rows(ExpCategs).size(), 2);
    // One new project, one new task, no new category, one new link, no new expense category.
    const QStringList log = Log();
    for (const QString &line : {Line(827, 1), Line(828, 1), Line(829, 0), Line(830, 1), Line(831, 0)})
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << " in " << log.join(u'/').toStdString();
    const qsizetype at = log.indexOf(QStringLiteral("You have been unAssigned from the following Projects: "));
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.value(at + 1), QStringLiteral("- O'Neill"));
    // The heading and the one removed name are the last two rows, so no other project is named as
    // removed.
    EXPECT_EQ(log.size(), at + 2) << "no other project is named";
}

TEST_F(SynchTest, AStoreWriteThatFailsLeavesTheCatalogueAsItWasAndSetsNoDate)
{
    Receive(FullData);
    // The date is cleared after the first receive, so a date found later could only come from the
    // failing one.
    registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));
    // The engine refuses the new expense category as it refuses a row it cannot apply.
    DB->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblExpCategs "
                               "BEGIN SELECT RAISE(ABORT, 'dao:null:tblExpCategs.cExpName'); END"));
    const QStringList before = Catalogue();

    Receive(SmallerWithParking);
    // The whole catalogue is compared, so a removal that stayed in place would show as well as an
    // insert.
    EXPECT_EQ(Catalogue(), before) << "nothing stored, nothing swept";
    EXPECT_EQ(registry::GetSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate")),
              QString());
    const QStringList log = Log();
    EXPECT_FALSE(log.contains(GetLangString(846))) << log.join(u'/').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("=============Result Summary==========================")));
    // The last row is the failure row, and it carries the text from the trigger's RAISE.
    EXPECT_TRUE(log.last().startsWith(FailedText())) << log.last().toStdString();
    EXPECT_TRUE(log.last().contains(QStringLiteral("cExpName"))) << "the engine's own text: " << log.last().toStdString();
}

// A row of the log too long for it shows whole as its tooltip, as it is written: names from the
// service in it are never read as markup.
TEST_F(SynchTest, ALongRowsTooltipShowsItsTextAsWritten)
{
    frmSynch *w = frmSynch::Get();
    // The text holds markup, an ampersand and enough words to be wider than the log's column.
    const QString line = QStringLiteral("<b>Bold</b> & Sons: renovation of the east wing <img src=x> and the courtyard "
                                        "roofs, the gutters and the garden walls");
    w->UpdateLog(line, 0);
    // UpdateLog adds the row at the end, so it is the row at Rows() - 1.
    QTableWidgetItem *cell = w->lstLog->item(w->lstLog->Rows() - 1, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->text(), line);
    ASSERT_FALSE(cell->toolTip().isEmpty()) << "too long for the log";
    EXPECT_EQ(testenv::TipShows(cell->toolTip()), line);
}

// A download answered with an error page or with no reply at all: "Request failed:" and the
// reason stand on one row of the log, with no line break cut into it; a row too long for the
// log shows whole as its tooltip, and clicked, in the box below.
TEST_F(SynchTest, ARequestFailedRowReadsAsOneLineWithItsWholeReason)
{
    const struct {
        const char *what;
        QStringList options;
        QString reason;
    } cases[] = {
        {"404 page", {QStringLiteral("--error-page"), QStringLiteral("404")}, modHttp::GetErrMsg(404)},
        {"500 page", {QStringLiteral("--error-page"), QStringLiteral("500")}, modHttp::GetErrMsg(500)},
        {"garbage", {QStringLiteral("--garbage")}, GetLangString(1962)},
    };
    frmSynch *w = frmSynch::Get();
    for (const auto &c : cases) {
        // Each case lets only the projects request fail; the log builds up over the cases.
        Receive(FullData, c.options + QStringList{QStringLiteral("--only"), QStringLiteral("projects")});
        const QStringList log = Log();
        for (const QString &row : log)
            EXPECT_FALSE(row.contains(u'\n') || row.contains(u'\r')) << c.what << ": " << row.toStdString();
        // The failure text never stands alone on a row: it always carries its reason.
        EXPECT_FALSE(log.contains(FailedText())) << c.what << ": no row says only that it failed";
        const QString whole = Failed(OneLine(c.reason));
        const int r = int(log.indexOf(whole));
        ASSERT_GE(r, 0) << c.what << ": " << log.join(u'/').toStdString();
        QTableWidgetItem *cell = w->lstLog->item(r, 0);
        ASSERT_NE(cell, nullptr);
        // A failure row has a pure red background.
        EXPECT_EQ(cell->background().color(), QColor(255, 0, 0)) << "the failure's looks";
        // The tooltip holds the whole text exactly when the row cannot show it.
        const bool cut = QFontMetrics(cell->font()).horizontalAdvance(whole) > w->lstLog->columnWidth(0);
        if (cut || std::string(c.what) == "404 page") {
            EXPECT_EQ(cell->toolTip(), whole) << c.what;
        }
        if (!cell->toolTip().isEmpty()) {
            EXPECT_EQ(cell->toolTip(), whole) << c.what;
        }

        // Clicked, the row fills the box below with its whole text.
        w->txtFull->clear();
        QWidget *vp = w->lstLog->viewport();
        const QPointF at = w->lstLog->visualItemRect(cell).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press carries the left button in its buttons, and the release carries none, as
            // for a real click, both sent straight to the viewport at the cell's centre.
            QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        }
        EXPECT_EQ(w->txtFull->toPlainText(), whole) << c.what;
    }
}

TEST_F(SynchTest, AnErrorPageIsToldByItsOwnTextAndNothingIsSaved)
{
    const QString expenses = QStringLiteral("<?xml version=\"1.0\"?>\n<EXPENSECATEGORIES></EXPENSECATEGORIES>");
    const struct {
        const char *what;
        QString page;
        int code;
    } cases[] = {
        // The marker of this page starts inside the reply's first 22 characters.
        {"proxy's 404 page", QStringLiteral("<html>\r\n<head><title>404 Not Found</title></head>\r\n<body></body>\r\n</html>"), 404},
        {"bare 500 text", QStringLiteral("500 Internal Server Error"), 500},
        {"servlet 404 page", QStringLiteral("<h1>HTTP Status 404 - /tarv/XMLServer</h1>"), 410},
    };
    frmSynch *w = frmSynch::Get();
    for (const auto &c : cases) {
        // The log is emptied for each case, so the whole log must be exactly the one failure row.
        w->lstLog->SetRows(0);
        w->ProjectsReply = c.page;
        w->ExpensesReply = expenses;
        // SaveReceived is called directly on replies set by hand, with no service involved; it
        // must refuse each page.
        EXPECT_FALSE(w->SaveReceived()) << c.what;
        const QStringList log = Log();
        // The expected message comes from each case's code column, passed to GetErrMsg.
        EXPECT_EQ(log, (QStringList{Failed(modHttp::GetErrMsg(int16_t(c.code)))})) << c.what;
    }
    EXPECT_TRUE(Rows(Projects).isEmpty());

    // The same through a whole receive from the reference service's 404 page.
    Receive(FullData, {QStringLiteral("--error-page"), QStringLiteral("404"), QStringLiteral("--only"), QStringLiteral("projects")});
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(Failed(modHttp::GetErrMsg(404)))) << log.join(u'/').toStdString();
    EXPECT_FALSE(log.contains(GetLangString(845) + QStringLiteral("..."))) << "nothing to save";
    // No failure row may give text 1416 as its reason.
    EXPECT_FALSE(log.contains(Failed(GetLangString(1416))));
    EXPECT_TRUE(Rows(Projects).isEmpty());
}

TEST_F(SynchTest, AReplyThatCannotBeReadOrAnswersAnotherRequestIsToldSoAndNothingOfItIsStored)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\"?>\n");
    // A projects reply whose task id is filled in per case: "x1" is no number, and 5 is a
    // well-formed id served in reply to the expenses request.
    const QString projects = head
        + QStringLiteral("<PROJECTS><PROJECT><ID>7</ID><NAME>Web</NAME><EXPENSES>TRUE</EXPENSES>"
                         "<TASK><NAME>Design</NAME><ID>%1</ID><EXPENSES>TRUE</EXPENSES></TASK></PROJECT></PROJECTS>");
    const struct {
        const char *what;
        QStringList options;
        int16_t told;
    } cases[] = {
        {"a cut reply", {"--truncate", "300", "--only", "projects"}, 1962},
        {"an id that is no number", {"--reply", projects.arg("x1"), "--only", "projects"}, 1962},
        {"projects for expense categories", {"--reply", projects.arg(5), "--only", "expenses"}, 1967},
    };
    for (const auto &c : cases) {
        Receive(FullData, c.options);
        const QStringList log = Log();
        EXPECT_TRUE(log.contains(Failed(OneLine(GetLangString(c.told))))) << c.what << ": " << log.join(u'/').toStdString();
        EXPECT_FALSE(log.contains(GetLangString(1416))) << c.what;
        // Each test starts with an empty database, so an empty tblExpCategs shows that none of
        // these receives stored anything.
        EXPECT_TRUE(Rows(ExpCategs).isEmpty()) << c.what;
    }
}

// Update Tables sweeps what a download does not list, so a reply that is no list of this
// person's catalogue must leave it untouched: the answer of another request (the name reply
// reads as "no projects"), ids the tables cannot hold, one id given two names. Each is told
// with its reason, and nothing is stored, swept or dated.
TEST_F(SynchTest, UpdateTablesKeepsTheCatalogueWhenTheReplyIsNoListOfIt)
{
    Receive(FullData);
    const QStringList before = Catalogue();
    ASSERT_EQ(before.size(), 2 + 3 + 3 + 5 + 2);
    registry::DeleteSetting(SettingsApp, QString::number(CurrentUserID));

    const QString head = QStringLiteral("<?xml version=\"1.0\" ?>\n");
    const QString project = QStringLiteral("<PROJECT><ID>%1</ID><NAME>%2</NAME><EXPENSES>TRUE</EXPENSES>%3</PROJECT>");
    const QString task = QStringLiteral("<TASK><NAME>Logo</NAME><ID>%1</ID><EXPENSES>TRUE</EXPENSES></TASK>");
    // kept is project 1 with task 10, as FullData lists them; the last case lists project 1 a
    // second time under another name.
    const QString kept = project.arg(QStringLiteral("1"), QStringLiteral("Café"), task.arg(10));
    const struct {
        const char *what;
        QString reply;
        const char *only;
        int16_t told;
    } cases[] = {
        {"the name reply for the projects", head + "<USER><FULLNAME>Anna</FULLNAME></USER>\n", "projects", 1967},
        {"the version reply for the projects", head + "<UPDATE><VERSION>2.0.0</VERSION></UPDATE>\n", "projects", 1967},
        {"the name reply for the expense categories", head + "<USER><FULLNAME>Anna</FULLNAME></USER>\n", "expenses", 1967},
        {"a task id beyond what the tables hold",
         head + "<PROJECTS>" + project.arg("1", "Café", task.arg("99999999999999999999")) + "</PROJECTS>", "projects", 1962},
        {"a project listed twice with two names",
         head + "<PROJECTS>" + kept + project.arg("1", "Café (old)", QString()) + "</PROJECTS>", "projects", 1962},
    };
    for (const auto &c : cases) {
        // The reply text given by the case replaces the answer to the one request named by --only.
        Receive(FullData, {QStringLiteral("--reply"), c.reply, QStringLiteral("--only"), QString::fromLatin1(c.only)});
        const QStringList log = Log();
        // The catalogue stored by the first receive must be unchanged row for row.
        EXPECT_EQ(Catalogue(), before) << c.what;
        EXPECT_TRUE(log.contains(Failed(OneLine(GetLangString(c.told))))) << c.what << ": " << log.join(u'/').toStdString();
        // Nothing swept, no date stored and no success row for any case.
        EXPECT_FALSE(log.contains(QStringLiteral("You have been unAssigned from the following Projects: "))) << c.what;
        EXPECT_FALSE(log.contains(GetLangString(846))) << c.what;
        EXPECT_EQ(registry::GetSetting(SettingsApp, QString::number(CurrentUserID), QStringLiteral("CheckTablesDate")),
                  QString())
            << c.what;
    }
}

TEST_F(SynchTest, ACertificateTheProgramDoesNotTrustIsToldWithTheCheckThatFailed)
{
    testsvc::TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error.toStdString();
    const struct {
        const char *served;
        modHttp::CertificateCheck check;
    } cases[] = {
        {"expired", modHttp::CertificateCheck::Expired},
        {"otherhost", modHttp::CertificateCheck::WrongHost},
        {"stranger", modHttp::CertificateCheck::Untrusted},
    };
    for (const auto &c : cases) {
        // serve gives the options that make the service present the named certificate; certs.ca is
        // passed as the trust file.
        Receive(FullData, certs.serve(QString::fromLatin1(c.served)), certs.ca);
        const QStringList log = Log();
        // The log holds the text for the check that failed, on one line, and no row with text 817.
        EXPECT_TRUE(log.contains(OneLine(modHttp::CertificateText(c.check)))) << c.served << ": " << log.join(u'/').toStdString();
        EXPECT_FALSE(log.contains(GetLangString(817))) << c.served;
        // Nothing was received before, so the catalogue must still be empty.
        EXPECT_TRUE(Catalogue().isEmpty()) << c.served;
    }
}

TEST_F(SynchTest, AfterASuccessfulReceiveTheStatusLineDoesNotSayTheServiceCouldNotBeReached)
{
    frmMain *main = frmMain::Get();
    // The first receive goes to an endpoint with no service and leaves two no-reply rows. Receive
    // then points the program at a real service.
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", "https://127.0.0.1:1");
    frmSynch::Get()->btnConnect_Click(0);
    ASSERT_EQ(Log().count(GetLangString(1411)), 2);
    Receive(FullData);
    ASSERT_TRUE(Log().contains(GetLangString(846)));
    // After the later success, the main window's message line must not hold text 817.
    EXPECT_FALSE(main->lblMsg->Caption().contains(GetLangString(817, true))) << main->lblMsg->Caption().toStdString();
}

TEST_F(SynchTest, WhileAReceiveRunsNoSecondOneStarts)
{
    ServiceProcess svc;
    ASSERT_TRUE(svc.start({QStringLiteral("--data"), testsvc::WriteDataFile(FullData)})) << svc.output().toStdString();
    svc.pointProgramHere();
    frmSynch *w = frmSynch::Get();
    w->show();
    EXPECT_TRUE(w->btnConnect[0]->isEnabled());

    // Runs in the first turn of the event loop inside the receive.
    bool ran = false, buttonEnabled = true, exitEnabled = true, daily = true;
    // A zero timer runs at the first turn of the event loop, which comes while the receive waits
    // on the service. It records whether the buttons are enabled and then tries every other way to
    // start a download or close the window.
    QTimer::singleShot(0, w, [&] {
        ran = true;
        buttonEnabled = w->btnConnect[0]->isEnabled();
        exitEnabled = w->btnExit->isEnabled();
        w->btnConnect[0]->click();
        w->btnConnect_Click(0);
        daily = frmMain::Get()->UpdateTables();
        w->subWindow()->close();
    });
    w->btnConnect_Click(0);
    QApplication::processEvents();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(buttonEnabled);
    EXPECT_FALSE(exitEnabled);
    EXPECT_FALSE(daily);
    // Exactly two requests reached the service, so neither the click, the direct call nor the
    // daily download sent anything.
    EXPECT_EQ(svc.requests().size(), 2) << "one receive, one request of each";
    EXPECT_EQ(Log().count(GetLangString(846)), 1);
    // Closing the frame during the receive left the window and its loaded flag in place.
    EXPECT_EQ(frmSynch::Peek(), w) << "the window stays while its receive runs";
    EXPECT_TRUE(FormLoaded[fiSynch]);
    EXPECT_TRUE(w->btnConnect[0]->isEnabled());
    EXPECT_TRUE(w->btnExit->isEnabled());
    // After the receive the buttons are enabled again and RequestGuard is no longer busy.
    EXPECT_FALSE(RequestGuard::Busy());
}

TEST_F(SynchTest, ATaskMovedToAnotherProjectKeepsItsCategoriesAndChangedExpenseCategoriesAreCounted)
{
    Receive(FullData);
    // Task 11 with its categories now belongs to project 2; expense category 8 is gone, 9 is new.
    QByteArray moved(FullData);
    // This replace takes task 11 and its line break out of project 1; the next adds it to project
    // 2. The count check stops the test unless both took effect.
    moved.replace(R"(,
            { "id": 11, "name": "Workshop", "expenses": false, "categories": [101, 102] } ] },)",
                  R"( ] },)");
    moved.replace(R"([ { "id": 20, "name": "Prüfung", "categories": [100] } ])",
                  R"([ { "id": 20, "name": "Prüfung", "categories": [100] }, { "id": 11, "name": "Workshop", "expenses": false, "categories": [101, 102] } ])");
    // Expense category 8 is replaced by 9 in the reply.
    moved.replace(R"({ "id": 8, "name": "Taxi" })", R"({ "id": 9, "name": "Parking" })");
    ASSERT_EQ(moved.count("\"id\": 11"), 1);
    Receive(moved.constData());
    // Task 11 now carries project 2, while its links to 101 and 102 are the same rows as before.
    EXPECT_EQ(Rows(Tasks), (QStringList{"10|1|0|0", "11|2|0|-1", "20|2|0|0"}));
    EXPECT_EQ(Rows(Links), (QStringList{"10|100|0", "10|101|0", "11|101|0", "11|102|0", "20|100|0"}));
    EXPECT_EQ(Rows(Categs).size(), 3);
    EXPECT_EQ(Rows(ExpCategs), (QStringList{"7|Hôtel|0", "8|Taxi|0", "9|Parking|0"})) << "a dropped one is kept";
    const QStringList log = Log();
    for (const QString &line : {Line(827, 0), Line(828, 1), Line(830, 0), Line(831, 1)})
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << " in " << log.join(u'/').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("You have been unAssigned from the following Projects: ")));

    // The tree keeps the last reply read; the view menu shows the projects with the moved task.
    frmSynch *w = frmSynch::Get();
    // The tree shows the last reply read, which is the expense categories, with Parking as node 2;
    // nodes are counted from 1, as the loop below shows.
    ASSERT_EQ(w->MyTree->Count(), 2);
    EXPECT_EQ(w->MyTree->Nodes(2)->Text(), QStringLiteral("Parking"));
    // The view menu entry rebuilds the tree from the projects reply and shows it.
    w->mnuView_RecProj_Click();
    EXPECT_FALSE(w->MyTree->isHidden());
    forms::Node *task = nullptr;
    for (int i = 1; i <= w->MyTree->Count(); ++i)
        if (w->MyTree->Nodes(i)->Tag().startsWith(QStringLiteral("isTask;11;")))
            task = w->MyTree->Nodes(i);
    ASSERT_NE(task, nullptr);
    // The moved task hangs under project 2's node, whose tag ends in FALSE, and has two child
    // nodes, one for each of its categories.
    EXPECT_EQ(task->Parent()->Tag(), QStringLiteral("isProj;2;FALSE"));
    EXPECT_EQ(task->Children(), 2);
}

// The daily download and this window's receive, given the same replies, store the same rows:
// whole replies, an expense categories reply that is cut or answers the projects request (the
// projects are kept alone), a projects reply that cannot be read (nothing), and replies met by
// rows stored before (names kept, flags rewritten). Only what the service no longer lists is
// the window's own business (its sweep), and no case here holds such a row.
TEST_F(SynchTest, TheDailyDownloadAndTheReceiveStoreTheSameRowsFromTheSameReplies)
{
    const QString head = QStringLiteral("<?xml version=\"1.0\"?>\n");
    // A projects reply, used as the answer to the expenses request.
    const QString projectsForExpenses =
        head + QStringLiteral("<PROJECTS><PROJECT><ID>7</ID><NAME>Web</NAME><EXPENSES>TRUE</EXPENSES></PROJECT></PROJECTS>");
    const struct {
        const char *what;
        QStringList options;
        bool storedBefore;
        int projects;   // rows of tblProjects after the download
        int expCategs;
    } cases[] = {
        {"whole replies", {}, false, 2, 2},
        {"whole replies over stored rows", {}, true, 2, 2},
        {"expenses cut", {"--truncate", "40", "--only", "expenses"}, false, 2, 0},
        {"projects for expense categories", {"--reply", projectsForExpenses, "--only", "expenses"}, true, 2, 1},
        {"projects cut", {"--truncate", "100", "--only", "projects"}, false, 0, 0},
        {"an error page for the expenses", {"--error-page", "500", "--only", "expenses"}, false, 2, 0},
    };
    // reset empties the five catalogue tables. With storedBefore it adds project 1, category 100
    // and expense category 7 under other names, with project 1's cExp set to -1.
    const auto reset = [](bool storedBefore) {
        for (const char *table : {"tblProjects", "tblProjTasks", "tblCategs", "tblTaskCategs", "tblExpCategs"})
            DB->Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        if (storedBefore) {
            DB->Execute(QStringLiteral("INSERT INTO tblProjects(cName, cProjID, cUsrID, cChk, cExp) Values('Named here', 1, ?, 0, -1)"),
                        0, {CurrentUserID});
            DB->Execute(QStringLiteral("INSERT INTO tblCategs(cName, cCatID, cUsrID, cChk) Values('Old design', 100, ?, 0)"), 0,
                        {CurrentUserID});
            DB->Execute(QStringLiteral("INSERT INTO tblExpCategs(cExpName, cExpID, cUsrID, cChk) Values('Hotel', 7, ?, 0)"), 0,
                        {CurrentUserID});
        }
    };
    for (const auto &c : cases) {
        ServiceProcess svc;
        // One service serves both runs of a case, so the daily download and the receive read the
        // same replies.
        ASSERT_TRUE(svc.start(c.options + QStringList{QStringLiteral("--data"), testsvc::WriteDataFile(FullData)}))
            << svc.output().toStdString();
        svc.pointProgramHere();

        // Both runs start from the same reset state; the daily run's catalogue is the reference
        // for the receive's.
        reset(c.storedBefore);
        frmMain::Get()->UpdateTables();
        const QStringList daily = Catalogue();
        reset(c.storedBefore);
        frmSynch::Get()->btnConnect_Click(0);
        const QStringList received = Catalogue();

        EXPECT_EQ(received, daily) << c.what;
        EXPECT_EQ(Rows(Projects).size(), c.projects) << c.what;
        EXPECT_EQ(Rows(ExpCategs).size(), c.expCategs) << c.what;
        if (c.storedBefore) {
            // The stored name is kept while cExp is rewritten from -1 to 0, since FullData lists
            // project 1 without "expenses": false.
            EXPECT_EQ(Rows(Projects).value(0), QStringLiteral("1|Named here|0|0")) << c.what;
            EXPECT_TRUE(Rows(Categs).contains(QStringLiteral("100|Old design|0"))) << c.what;
        }
    }
}
