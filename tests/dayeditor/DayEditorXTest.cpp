// The day editors on a real X server with a window manager, beside the timers window, as a person
// uses them with the mouse and the keys: the time picker closed with its tick or with Enter
// (in the daily log after the messages of a refused start) leaves its window in front and active
// with the focus on the control the picker was opened from; never another child window of the
// main window.
#include "base/modMain.h"
#include "expenses/frmDailyExp.h"
#include "frame/frmMain.h"
#include "platform/dao/dao.h"
#include "platform/forms/Forms.h"
#include "recorder/frmStart.h"
#include "store/modDBchr.h"
#include "tests/dayeditor/DaySuite.h"
#include "tests/mainwindow/FrameFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/xserver/XServer.h"
#include "timelog/frmDaily.h"
#include "ui/FMessage.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <string>

using namespace modMain;

namespace {

// What differs between the two windows: the row the picker is opened on, the control that opens
// it, and the messages its time brings.
struct DailyLog {
    using Window = frmDaily;
    // An entry 09:00-17:00 today; a new entry after it with its task. Its start of 16:00 lies
    // inside the entry: refused with two messages.
    static void Prepare()
    {
        DB->Execute(QStringLiteral("INSERT INTO tblDaily (cName, cID, cUsrID, cStarted, cStarttime, cSec, cDate, "
                                   "cTaskID, cCatID, cChk) VALUES ('Drawing', 1, ?, 0, 32400, 28800, ?, 10, 100, 0)"),
                    dao::dbFailOnError, {CurrentUserID, double(DateToLong(QDate::currentDate()))});
    }
    static void NewRow(frmDaily *w)
    {
        w->btnAdd->click();
        for (int i = 1; i <= w->MyTree->Count(); ++i)
            if (w->MyTree->Nodes(i)->Tag() == QLatin1String("100") && NodeLevel(w->MyTree->Nodes(i)) == 2) {
                w->MyTree_NodeClick(w->MyTree->Nodes(i));
                break;
            }
    }
    static QWidget *Opener(frmDaily *w) { return w->lblStart; }
    static constexpr int kBoxes = 2;
};

struct Expenses {
    using Window = frmDailyExp;
    static void Prepare() {}
    // Today without expenses opens on its new row; New only when none is open.
    static void NewRow(frmDailyExp *w)
    {
        if (w->OpenRow() < 0)
            w->btnAdd->click();
    }
    static QWidget *Opener(frmDailyExp *w) { return w->lTime; }
    static constexpr int kBoxes = 0;
};

template <class T>
class DayEditorX : public frametest::FrameTest {
protected:
    using W = typename T::Window;

    void SetUp() override
    {
        FrameTest::SetUp();
        x = xtest::Current();
        ASSERT_NE(x, nullptr);
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_NO_FATAL_FAILURE(daytest::AddReference());
        AutoSynch = 0;
        IsConnected = false;
        T::Prepare();
    }
    void TearDown() override
    {
        W::Unload();
        AutoSynch = 1;
        FrameTest::TearDown();
    }

    static QString Id(QWidget *w) { return QString::number(w->winId()); }
    void Xdo(const QStringList &args)
    {
        const xtest::RunResult r = x->Run(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(r.finished && r.exitCode == 0) << r.err.toStdString();
    }
    // The mouse to the middle of the control and a click, as the person makes it.
    void Click(QWidget *w)
    {
        const QPoint c = w->mapToGlobal(w->rect().center());
        Xdo({QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y())});
        Xdo({QStringLiteral("click"), QStringLiteral("1")});
    }

    // The main window active with the timers window in it, then the day window opened over it.
    W *Open()
    {
        frmMain *m = frmMain::Get();
        m->show();
        EXPECT_TRUE(testenv::WaitFor([m] { return m->windowHandle() && m->windowHandle()->isExposed(); }, 10000));
        Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Id(m)});
        EXPECT_TRUE(testenv::WaitFor([m] { return m->isActiveWindow(); }, 10000));
        frmStart::Get()->ShowForm();
        W *w = W::Get();
        w->show();
        EXPECT_TRUE(testenv::WaitFor([this, w] { return InFront(w); }, 10000)) << Where();
        return w;
    }

    // Answers each message box once it is active, with a click on its OK button.
    void AnswerBoxes()
    {
        m_answer.setInterval(50);
        QObject::connect(&m_answer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<FMessage *>(QApplication::activeModalWidget());
            if (!box || box == m_lastBox || !box->isVisible() || !box->isActiveWindow())
                return;
            m_lastBox = box;
            ++m_boxes;
            if (QPushButton *ok = box->findChild<QPushButton *>(QStringLiteral("btnOK")))
                Click(ok);
        });
        m_answer.start();
    }

    // The window's frame is the active one of the document area and lies above the other frames,
    // in an active main window.
    static bool InFront(QWidget *w)
    {
        frmMain *m = frmMain::Get();
        const QList<QMdiSubWindow *> stack = m->mdi->subWindowList(QMdiArea::StackingOrder);
        return m->isActiveWindow() && m->mdi->activeSubWindow() == w->parentWidget() && !stack.isEmpty()
               && stack.last() == w->parentWidget();
    }
    static std::string Where()
    {
        frmMain *m = frmMain::Get();
        QWidget *focus = QApplication::focusWidget();
        std::string s = "active sub ";
        s += m->mdi->activeSubWindow() ? m->mdi->activeSubWindow()->objectName().toStdString() : "none";
        s += ", focus ";
        s += focus ? focus->objectName().toStdString() : "none";
        s += ", frames from the bottom:";
        for (QMdiSubWindow *sub : m->mdi->subWindowList(QMdiArea::StackingOrder))
            s += " " + sub->objectName().toStdString();
        return s;
    }

    xtest::XServer *x = nullptr;
    int m_boxes = 0;

private:
    QTimer m_answer;
    QPointer<FMessage> m_lastBox;
};

using Windows = ::testing::Types<DailyLog, Expenses>;
TYPED_TEST_SUITE(DayEditorX, Windows, daytest::WindowName);

// A time typed into the picker (16:00, then 15:30) and the picker closed, with its tick and with
// Enter: the window stays in front and active, the focus on the control the picker was opened
// from, once the messages (the daily log's refused start) are answered and the window manager has
// given the activation back.
TYPED_TEST(DayEditorX, ThePickerClosedLeavesItsWindowInFrontWithTheFocusWhereItWasOpened)
{
    auto *w = this->Open();
    ASSERT_FALSE(this->HasFailure());
    TypeParam::NewRow(w);
    ASSERT_GE(w->OpenRow(), 0);
    this->AnswerBoxes();
    QWidget *opener = TypeParam::Opener(w);
    const struct {
        const char *typed;
        bool withEnter;
    } closes[] = {{"1600", false}, {"1530", true}};
    for (const auto &close : closes) {
        const bool withEnter = close.withEnter;
        SCOPED_TRACE(withEnter ? "Enter" : "the tick");
        const int boxesBefore = this->m_boxes;
        this->Click(opener);
        ASSERT_TRUE(testenv::WaitFor([w] { return w->picPicker->isVisible(); }, 5000));
        this->Xdo({QStringLiteral("type"), QLatin1String(close.typed)});
        if (withEnter)
            this->Xdo({QStringLiteral("key"), QStringLiteral("Return")});
        else
            this->Click(w->picPicker->template findChild<QWidget *>(QStringLiteral("lblExit")));
        ASSERT_TRUE(testenv::WaitFor([&] {
            return !w->picPicker->isVisible() && this->m_boxes == boxesBefore + TypeParam::kBoxes
                   && !QApplication::activeModalWidget();
        }, 15000)) << this->m_boxes - boxesBefore << " boxes; " << this->Where();
        // The activation comes back from the window manager after the last box: the window and
        // the focus are where the person left them, and stay there.
        EXPECT_TRUE(testenv::WaitFor([&] { return this->InFront(w) && QApplication::focusWidget() == opener; }, 5000))
            << this->Where();
        testenv::WaitFor([] { return false; }, 500);
        EXPECT_TRUE(this->InFront(w)) << this->Where();
        EXPECT_EQ(QApplication::focusWidget(), opener) << this->Where();
    }
}

} // namespace

int main(int argc, char **argv)
{
    frmMain::InstallAsFrame();
    return xtest::RunAllTestsOnX(argc, argv, {.windowManager = true, .trayHost = false});
}
