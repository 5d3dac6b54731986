// The message box on a real X server with a window manager: the box minimised with the window
// manager's own command, and a click on a window the box blocks, as the person makes them.
#include "ui/FMessage.h"
#include "ui/ShowMsg.h"
#include "base/modMain.h"
#include "tests/support/TestEnv.h"
#include "tests/xserver/XServer.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MsgBoxX : public ::testing::Test {
protected:
    void SetUp() override
    {
        x = xtest::Current();
        ASSERT_NE(x, nullptr);
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The window the box blocks: a stand-in for the main window, shown and active.
        blocked.setObjectName(QStringLiteral("blocked"));
        blocked.resize(600, 400);
        blocked.show();
        // Mapped by the window manager. A window shown while the window manager is still
        // starting can be left unmapped: it is shown again then.
        bool mapped = false;
        for (int attempt = 0; attempt < 5 && !mapped; ++attempt) {
            if (attempt > 0) {
                blocked.hide();
                blocked.show();
            }
            mapped = testenv::WaitFor([this] { return WmState(&blocked) == QLatin1String("Normal"); }, 3000);
        }
        ASSERT_TRUE(mapped);
        Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Id(&blocked)});
        ASSERT_TRUE(testenv::WaitFor([this] { return blocked.isActiveWindow(); }, 10000));
    }

    static QString Id(QWidget *w) { return QString::number(w->winId()); }

    void Xdo(const QStringList &args)
    {
        const xtest::RunResult r = x->Run(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(r.finished && r.exitCode == 0) << r.err.toStdString();
    }

    // The window's state as the desktop keeps it: "Normal", "Iconic", or "" while unmapped.
    QString WmState(QWidget *w)
    {
        const xtest::RunResult r = x->Run(QStringLiteral("xprop"), {QStringLiteral("-id"), Id(w), QStringLiteral("WM_STATE")});
        const qsizetype at = r.out.indexOf(QLatin1String("window state: "));
        return at < 0 ? QString() : r.out.mid(at + 14).section(QLatin1Char('\n'), 0, 0).trimmed();
    }

    // The box in front: mapped as a normal window, not minimised, active.
    bool InFront(FMessage *box) { return !box->isMinimized() && box->isActiveWindow() && WmState(box) == QLatin1String("Normal"); }

    // Runs inside the open box, then presses its first button (or closes it, so that a failing
    // test never stays in the modal loop).
    void WithBox(const std::function<void(FMessage *)> &inside)
    {
        QTimer::singleShot(0, [&] {
            FMessage *box = nullptr;
            const bool open = testenv::WaitFor([&] {
                box = qobject_cast<FMessage *>(QApplication::activeModalWidget());
                return box && box->isActiveWindow() && WmState(box) == QLatin1String("Normal");
            }, 10000);
            if (!open) {
                ADD_FAILURE() << "the box never came up active";
                if (box)
                    box->done(0);
                return;
            }
            inside(box);
            if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("btnOK")); ok && box->isVisible())
                ok->click();
            else if (box->isVisible())
                box->done(0);
        });
        EXPECT_EQ(modMain::ShowMsg(QStringLiteral("The entry was not saved."), 48), 1);
    }

    xtest::XServer *x = nullptr;
    QWidget blocked;
};

TEST_F(MsgBoxX, MinimisedFromTheWindowManagerItComesBack)
{
    WithBox([this](FMessage *box) {
        // The window manager's minimise, as its title-bar button does it.
        Xdo({QStringLiteral("windowminimize"), Id(box)});
        EXPECT_TRUE(testenv::WaitFor([&] { return InFront(box); }, 10000))
            << "minimised " << box->isMinimized() << ", state " << WmState(box).toStdString();
        EXPECT_EQ(box->parentWidget(), nullptr);
    });
}

TEST_F(MsgBoxX, AClickOnABlockedWindowBringsItBack)
{
    WithBox([this](FMessage *box) {
        // The box sent to another desktop from the window manager's menu: out of sight, and
        // the toolkit hears nothing of it.
        Xdo({QStringLiteral("set_desktop_for_window"), Id(box), QStringLiteral("1")});
        ASSERT_TRUE(testenv::WaitFor([&] { return WmState(box) != QLatin1String("Normal") || !box->isActiveWindow(); }, 3000))
            << "state " << WmState(box).toStdString() << " desktop " << x->Run("xdotool", {"get_desktop_for_window", Id(box)}).out.toStdString();
        const QPoint c = blocked.mapToGlobal(QPoint(40, blocked.height() - 40));
        Xdo({QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y())});
        Xdo({QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_TRUE(testenv::WaitFor([&] { return InFront(box); }, 10000));
    });
}

} // namespace

int main(int argc, char **argv)
{
    return xtest::RunAllTestsOnX(argc, argv, {.windowManager = true, .trayHost = false});
}
