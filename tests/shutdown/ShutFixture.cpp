/*
 * Helpers shared by the shutdown tests: they build a test database in a fresh program folder (one
 * user, reference data and a given number of daily entries), count rows over a connection of their
 * own, list the folder's files and answer modal boxes on a timer. ProgramFolderTest::SetUp sets
 * the environment and language state. TimersWindowTest::SetUp calls it first, then creates an
 * empty database and shows the main and timers windows. The fixture's end-process hook only counts
 * its calls in `ended`, so the test process keeps running.
 */
#include "tests/shutdown/ShutFixture.h"
#include "tests/support/TimerRows.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "tests/support/ReferenceBatch.h"
#include "tests/support/TestEnv.h"

#include "frame/frmMain.h"
#include "recorder/frmStart.h"
#include "frame/ShutDown.h"
#include "frame/StartUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace modMain;

namespace shuttest {

void MakeDatabase(const QString &dir, int entries)
{
    CurrentUserID = 1;
    // The inserts below run on the global DB that CreateDB leaves open.
    ASSERT_EQ(modDBchr::CreateDB(dir + QStringLiteral("/Tarv.crn")), 0);
    DB->Execute(QStringLiteral("INSERT INTO tblUsers (cUsrID, cPCUserName, cUserName, cPassw, cFullName, cLangID, "
                               "cTimeStart, cTimeEnd, cAutoStart, cAutoSynch, cAutoCheck, cBalloons, cKey, cMask, "
                               "cTimeOut) VALUES (1, ?, 'u', 'p', 'Ann Example', 0, 32400, 61200, 0, 0, 0, 0, '121', "
                               "'2', 15)"),
                dao::dbFailOnError, {GetWinUserName()});
    ASSERT_EQ(modDBchr::SaveReferenceDownload(testdata::WebsiteAndOffice(), false), 0);
    // Entry i gets cID i and start time 30000 + i; with entries = 3 the names are "Meeting's notes
    // 1" to "Meeting's notes 3", so every text carries a quote.
    for (int i = 1; i <= entries; ++i)
        DB->Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, "
                                   "cTaskID, cCatID, cChk) VALUES (?, ?, 1, 0, ?, 60, 20260310, 100, 1000, 0)"),
                    dao::dbFailOnError, {QStringLiteral("Meeting's notes %1").arg(i), i, 30000 + i});
}

int CountRows(const QString &path, const QString &where)
{
    // Any exception, from a missing file to a wrong password, yields -1 rather than failing the
    // test. The global DB is left as it was.
    try {
        auto db = dao::OpenDatabase(path, modDBchr::DBConnect());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tblDaily ") + where, dao::dbOpenSnapshot);
        const int n = rs->Value(0).toInt();
        rs->Close();
        db->Close();
        return n;
    } catch (...) {
        return -1;
    }
}

QStringList FilesIn(const QString &dir)
{
    // Hidden and system files are listed too, so a database still marked hidden is counted.
    // Sorting lets tests compare against a fixed, ordered list.
    QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolderTest::SetUp()
{
    testenv::PutEnv("TARV_NO_PAUSES", "1");
    testenv::PutEnv("TARV_ONLINE", "0");
    dir = testenv::MakeTempDir(QStringLiteral("prog"));
    // Points the program at the new temporary folder, so each test starts without files from
    // earlier ones.
    testenv::PutEnv("TARV_PROGRAM_DIR", dir.toLocal8Bit());
    ASSERT_TRUE(LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv")));
    LangID = 0;
    PrevLangID = 0;
    CurrentUserID = 1;
}

void ProgramFolderTest::CloseDb()
{
    // Close only when open, but always reset, so a second call changes nothing.
    if (DB && DB->IsOpen())
        DB->Close();
    DB.reset();
}

void ProgramFolderTest::TearDown()
{
    CloseDb();
}

std::shared_ptr<Answer> AnswerBox(const QString &button, int count)
{
    auto answer = std::make_shared<Answer>();
    answer->button = button;
    // Polls every 20 ms for a modal widget holding a button with the given object name. It records
    // the box's label texts joined by newlines and counts the showing. After `count` answers, or
    // after 5000 ms with no matching box, the timer stops and deletes itself. With count 2 it
    // stays armed after the first click.
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, count] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *b = modal->findChild<QAbstractButton *>(answer->button)) {
                QStringList texts;
                for (const QLabel *l : modal->findChildren<QLabel *>())
                    texts << l->text();
                answer->texts << texts.join(QLatin1Char('\n'));
                if (++answer->shown >= count) {
                    timer->stop();
                    timer->deleteLater();
                }
                // The 5000 ms wait counts from the latest answer, so a second box gets the full
                // time.
                clock->restart();
                b->click();
                return;
            }
        }
        if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return answer;
}

void TimersWindowTest::SetUp()
{
    ProgramFolderTest::SetUp();
    MakeDatabase(dir, 0);
    ShowBalloons = 0;
    AutoStart = 0;
    TimerRunning = false;
    // The lambda captures this, so TearDown must clear the hook before the fixture goes away.
    SetEndProcess([this] { ++ended; });
    frmMain::Get()->show();
    w = frmStart::Get();
    w->ShowForm();
    QApplication::processEvents();
}

void TimersWindowTest::TearDown()
{
    frmStart::Unload();
    frmMain::Unload();
    SetEndProcess({});
    TimerRunning = false;
    ProgramFolderTest::TearDown();
}

int TimersWindowTest::AddTimer(const QString &category, double catId, const QString &task, double taskId,
                               const QString &project, double projId)
{
    return testenv::AddTimerRow(w, category, catId, task, taskId, project, projId);
}

void TimersWindowTest::Press(int row, QAbstractButton *button)
{
    // If selecting the row fails fatally, the button is not pressed.
    ASSERT_NO_FATAL_FAILURE(testenv::ClickTimerRow(w, row));
    testenv::ClickButton(button);
}

QString TimersWindowTest::Cell(int row, int col) const
{
    return w->lstTimers->TextMatrix(row, col);
}

} // namespace shuttest
