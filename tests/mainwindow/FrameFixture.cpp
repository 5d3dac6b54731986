/*
 * Each main-window test gets a fresh program folder in a temporary directory, with the environment
 * variables the program reads, the shipped string table loaded, a new database and one user
 * profile. TearDown unloads the windows and closes the database so the next test starts clean.
 * BoxWatcher answers modal message boxes by polling and records each box's text, icon and pressed
 * button. The mouse helpers send synthetic events to a widget's centre.
 */
#include "tests/mainwindow/FrameFixture.h"

#include "ui/FMessage.h"
#include "frame/frmLogin.h"
#include "frame/frmMain.h"
#include "base/modMain.h"
#include "frame/ShutDown.h"
#include "expenses/frmDailyExp.h"
#include "options_help/frmHlp.h"
#include "options_help/frmOptions.h"
#include "options_help/frmVideo.h"
#include "platform/dao/dao.h"
#include "recorder/frmLoad.h"
#include "recorder/frmStart.h"
#include "store/modDBchr.h"
#include "sync/frmSynch.h"
#include "tests/support/ReferenceBatch.h"
#include "tests/support/TestEnv.h"
#include "timelog/frmDaily.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace frametest {

BoxWatcher::BoxWatcher() : m_timer(new QTimer)
{
    // Polling every 10 ms still reaches a box that runs its own modal loop, while the code that
    // opened it waits inside that loop.
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<FMessage *>(QApplication::activeModalWidget());
        // With nothing modal, or a box not yet shown, it waits for the next tick.
        if (!box || !box->isVisible())
            return;
        Box seen;
        seen.text = box->lblMessage->text();
        seen.text.remove(QLatin1Char('\r'));
        seen.icon = box->Icon();
        QPushButton *button = nullptr;
        // Queued answers are used first, in order, one per box, and are found by the button's
        // object name. When none are left, the first visible button is pressed.
        if (!m_answers.empty()) {
            button = box->findChild<QPushButton *>(m_answers.front());
            m_answers.pop_front();
        } else {
            for (QPushButton *b : box->cmdButton)
                if (b && b->isVisible()) {
                    button = b;
                    break;
                }
        }
        seen.pressed = button ? button->objectName() : QString();
        m_boxes.push_back(seen);
        // If a queued name is not on the box, an empty pressed name is recorded and the box is
        // closed with result 0.
        if (button)
            button->click();
        else
            box->done(0);
    });
    m_timer->start();
}

BoxWatcher::~BoxWatcher()
{
    delete m_timer;
}

void FrameTest::SetUp()
{
    using namespace modMain;
    testenv::PutEnv("TARV_NO_PAUSES", "1");
    m_dir = testenv::MakeTempDir(QStringLiteral("prog"));
    testenv::PutEnv("TARV_PROGRAM_DIR", m_dir.toLocal8Bit());
    testenv::PutEnv("TARV_LOGON_NAME", "maria");
    testenv::PutEnv("TARV_ONLINE", "0");
    // No service answers here: a request fails at once.
    testenv::PutEnv("TARV_SERVICE_ENDPOINT", "http://127.0.0.1:9");
    // The string table is copied into the program folder before LoadLangTable reads it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARV_SOURCE_DIR "/data/StringTables.csv"), m_dir + "/StringTables.csv"));
    ASSERT_TRUE(LoadLangTable());

    // These globals outlive each test, so each test sets them anew.
    LangID = 0;
    PrevLangID = 0;
    AutoStart = 1;
    ShowBalloons = 1;
    TimerRunning = false;
    IsConnected = false;
    FormLoaded.fill(false);
    PCUserName = QStringLiteral("maria");
    UserFullName = QStringLiteral("Maria O'Brien");
    StoredUserName = QStringLiteral("x1");
    StoredPassword = QStringLiteral("x2");
    ASSERT_EQ(modDBchr::CreateDB(m_dir + "/Tarv.crn"), 0);
    {
        int16_t id = -1;
        modDBchr::CreateUser(id);
        CurrentUserID = id;
    }
    ASSERT_GT(CurrentUserID, 0);
    // Each request to end the program increments m_ended, which tests read through Ended().
    SetEndProcess([this] { ++m_ended; });
}

void FrameTest::TearDown()
{
    using namespace modMain;
    frmVideo::Unload();
    frmOptions::Unload();
    frmHlp::Unload();
    frmSynch::Unload();
    frmLoad::Unload();
    frmDailyExp::Unload();
    frmDaily::Unload();
    frmLogin::Unload();
    frmStart::Unload();
    frmMain::Unload();
    // DB is already gone when a test has ended the program.
    if (DB)
        DB->Close();
    DB.reset();
    SetEndProcess({});
    FormLoaded.fill(false);
    TimerRunning = false;
    // Pending events, such as deferred deletions of unloaded windows, are handled before the next
    // test.
    QApplication::processEvents();
}

void FrameTest::AddReferenceData(bool withExpenses)
{
    using namespace testdata;
    // One flag marks both the project and its task as taking expenses. With "FALSE", the expenses
    // button is refused with box 127.
    const char *flag = withExpenses ? "TRUE" : "FALSE";
    const ReceivedBatch reference =
        Batch({Project(1, "Alpha", flag, {Task(10, "Design", flag, {Categ(100, "Drawing"), Categ(101, "Meetings")})})});
    ASSERT_EQ(modDBchr::SaveReferenceDownload(reference, false), 0);
}

namespace {

void Send(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

void Press(QWidget *w)
{
    Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
}

void Release(QWidget *w)
{
    // The release carries no held buttons, as after a real release.
    Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

void Move(QWidget *w)
{
    Send(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
}

void Click(QWidget *w)
{
    Press(w);
    Release(w);
}

bool SamePicture(const QPixmap &a, const QPixmap &b)
{
    if (a.isNull() || b.isNull())
        return false;
    // Converting both to ARGB32 lets equal pixels in different formats match. A null pixmap never
    // matches.
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

QString BoxText(int16_t id)
{
    QString t = modMain::GetLangString(id);
    // The boxes' text loses '\r' as BoxWatcher records it, so the expected string is stripped the
    // same way.
    t.remove(QLatin1Char('\r'));
    return t;
}

} // namespace frametest
