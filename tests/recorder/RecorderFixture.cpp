/*
 * Builds a fresh timers window for each recorder test: a temporary program directory, a new
 * database holding the reference projects, and a clock the test moves by hand. A watchdog catches
 * message boxes nobody answers. The helpers add rows, click the grid and buttons, answer message
 * boxes, count running rows, and read or write tblDaily through DB. Every helper goes through w or
 * DB, so it depends on SetUp having run.
 */
#include "tests/recorder/RecorderFixture.h"
#include "tests/support/TimerRows.h"

#include "frame/frmMain.h"
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"
#include "tests/support/ReferenceBatch.h"
#include "tests/support/TestEnv.h"
#include "ui/Lists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace modMain;

namespace rectest {

void RecorderTest::SetUp()
{
    testenv::PutEnv("TARV_NO_PAUSES", "1");
    testenv::PutEnv("TARV_ONLINE", "0");
    m_dir = testenv::MakeTempDir(QStringLiteral("prog"));
    testenv::PutEnv("TARV_PROGRAM_DIR", m_dir.toLocal8Bit());
    ASSERT_TRUE(LoadLangTable(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv")));
    LangID = 0;
    ShowBalloons = 0;
    AutoStart = 0;
    TimerRunning = false;
    CurrentUserID = 1;
    RecArr = {};
    ASSERT_EQ(modDBchr::CreateDB(m_dir + QStringLiteral("/Tarv.crn")), 0);
    ASSERT_EQ(modDBchr::SaveReferenceDownload(testdata::WebsiteAndOffice(), false), 0);

    // The clock starts at 10:00, which the tests read as a start of 36000 seconds (10 × 3600). The
    // lambda captures this, so Advance changes what the window reads.
    now = QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0));
    SetTimerClock([this] { return now; });

    m_watchdog = new QTimer;
    m_watchdog->setInterval(500);
    // The shared elapsed timer keeps its count across ticks and is reset whenever no modal is
    // open. A box still open after about 4 s is reported, and one of its buttons is clicked.
    QObject::connect(m_watchdog, &QTimer::timeout, [t = std::make_shared<QElapsedTimer>()] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            t->invalidate();
            return;
        }
        if (!t->isValid())
            t->start();
        if (t->elapsed() < 4000)
            return;
        QStringList texts;
        for (const QLabel *l : modal->findChildren<QLabel *>())
            texts << l->text();
        ADD_FAILURE() << "unexpected message box: " << texts.join(" | ").toStdString();
        t->invalidate();
        if (auto *b = modal->findChild<QAbstractButton *>())
            b->click();
    });
    m_watchdog->start();

    frmMain::Get()->show();
    w = frmStart::Get();
    w->ShowForm();
    // The tree is filled here only if showing the form left it empty.
    if (w->MyTree->Count() == 0)
        ui::FillProjectTree(w->MyTree, false, false);
    QApplication::processEvents();
}

void RecorderTest::TearDown()
{
    // The watchdog is deleted first so its timeout cannot fire while the forms unload.
    delete m_watchdog;
    m_watchdog = nullptr;
    frmStart::Unload();
    frmMain::Unload();
    // The clock hook captures this and must not outlive the fixture.
    SetTimerClock({});
    TimerRunning = false;
    if (DB)
        DB->Close();
    DB.reset();
}

int RecorderTest::AddTimer(const QString &category, double catId, const QString &task, double taskId,
                           const QString &project, double projId)
{
    return testenv::AddTimerRow(w, category, catId, task, taskId, project, projId);
}

void RecorderTest::ClickRow(int row)
{
    testenv::ClickTimerRow(w, row);
}

void RecorderTest::Click(QWidget *button)
{
    testenv::ClickButton(button);
}

// Arm this before the click that opens the box, because the box's modal loop is what runs this
// timer. Every 20 ms it looks for a button with the given object name, copies the labels, marks
// the box shown and clicks the button. After 5 s it gives up and leaves shown false. The shared
// Answer outlives the timer.
std::shared_ptr<Answer> RecorderTest::AnswerBox(const QString &button)
{
    auto answer = std::make_shared<Answer>();
    answer->button = button;
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *b = modal->findChild<QAbstractButton *>(answer->button)) {
                QStringList texts;
                for (const QLabel *l : modal->findChildren<QLabel *>())
                    texts << l->text();
                answer->text = texts.join(QLatin1Char('\n'));
                answer->shown = true;
                timer->stop();
                timer->deleteLater();
                delete clock;
                b->click();
                return;
            }
        }
        if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
    return answer;
}

int RecorderTest::RunningRows() const
{
    int n = 0;
    for (int i = 0; i < Rows(); ++i)
        n += TimerOf(w, i).state == modMain::Running;
    return n;
}

std::vector<Entry> RecorderTest::Entries(const QString &where) const
{
    return ReadEntries(where);
}

void RecorderTest::AddEntry(double id, const QString &name, int started, double start, double secs,
                            double day, double task, double cat, int user)
{
    // Values are bound as parameters, so apostrophes are stored as typed; cChk is always 0.
    DB->Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, "
                               "cTaskID, cCatID, cChk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                dao::dbFailOnError, {name, id, user, started, start, secs, day, task, cat});
}

} // namespace rectest
