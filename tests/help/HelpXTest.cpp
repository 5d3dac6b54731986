// The help window's links on a real X server with a window manager: a link to a window or to a
// help video, followed while the person has minimised the main window (or, with a tray on the
// desktop, hidden it there), brings the main window back with that window in front.
#include "tests/help/HelpFixture.h"

#include "base/modMain.h"
#include "frame/frmMain.h"
#include "options_help/frmHlp.h"
#include "recorder/frmStart.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiMapReader.h"
#include "tests/xserver/XServer.h"
#include "testhooks/UiMap.h"

#include <QApplication>
#include <QWindow>

#include <functional>

using namespace modMain;

namespace {

class HelpX : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(xtest::Current(), nullptr);
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    // The window map as the program writes it, once pred holds (or the last one written).
    uimap::UiMap MapWhen(const std::function<bool(const uimap::UiMap &)> &pred, int timeoutMs = 10000) const
    {
        const QString file = m_dir + QStringLiteral("/ui.map");
        uimap::UiMap map;
        testenv::WaitFor([&] {
            uimap::WriteMap(file);
            map = uimap::ReadUiMap(file);
            return pred(map);
        }, timeoutMs);
        return map;
    }

    // The main window shown, with the timers window, and the help window beside it on the
    // daily log's page.
    frmMain *Desktop()
    {
        AddReferenceData(false);
        frmMain *m = frmMain::Get();
        m->show();
        EXPECT_TRUE(testenv::WaitFor([m] { return m->windowHandle() && m->windowHandle()->isExposed(); }, 10000));
        frmStart::Get()->ShowForm();
        frmHlp::ShowHelpFor(QStringLiteral("frmDaily"));
        return m;
    }

    // Each link of the help pages that leads into the main window: the window link and the
    // widget of the window it shows.
    struct Link {
        const char *address;
        const char *shows;
    };
    static constexpr Link kLinks[] = {
        {">>frmStart", "frmStart/frAct"},
        {">>frmDaily", "frmDaily/lstLog"},
        {"[]hlp_RecordTime.gif", "frmVideo/flash"},
    };

    // Follows the link, and expects the main window back (in the map, not minimised) with the
    // link's window in it, covered by nothing.
    void FollowAndExpectBack(const Link &link)
    {
        frmHlp::Get()->Navigate(In(QString::fromLatin1(link.address)));
        const QString shows = QString::fromLatin1(link.shows);
        const uimap::UiMap map = MapWhen([&](const uimap::UiMap &m) {
            const uimap::UiItem *main = m.Widget(QStringLiteral("frmMain"));
            const uimap::UiItem *w = m.Widget(shows);
            return main && main->kind == QLatin1String("window") && !main->minimized && w && !m.Covering(*w);
        });
        const uimap::UiItem *main = map.Widget(QStringLiteral("frmMain"));
        ASSERT_NE(main, nullptr) << "the main window is not on the screen\n" << map.Dump().toStdString();
        EXPECT_FALSE(main->minimized) << map.Dump().toStdString();
        const uimap::UiItem *w = map.Widget(shows);
        ASSERT_NE(w, nullptr) << map.Dump().toStdString();
        const uimap::UiItem *over = map.Covering(*w);
        EXPECT_EQ(over, nullptr) << (over ? over->path.toStdString() : std::string());
    }
};

#ifndef TARV_TRAY_HOST
TEST_F(HelpX, ALinkBringsBackTheMinimisedMainWindow)
{
    frmMain *m = Desktop();
    for (const Link &link : kLinks) {
        SCOPED_TRACE(link.address);
        m->showMinimized();
        const uimap::UiMap before = MapWhen([](const uimap::UiMap &map) {
            const uimap::UiItem *main = map.Widget(QStringLiteral("frmMain"));
            return main && main->minimized;
        });
        ASSERT_TRUE(before.Widget(QStringLiteral("frmMain")) && before.Widget(QStringLiteral("frmMain"))->minimized)
            << before.Dump().toStdString();
        FollowAndExpectBack(link);
    }
}
#else
TEST_F(HelpX, ALinkBringsTheMainWindowBackFromTheTray)
{
    AutoStart = 1;
    frmMain *m = Desktop();
    ASSERT_TRUE(testenv::WaitFor([m] { return m->TrayHoldsIcon(); }, 10000)) << "the tray never held the icon";
    for (const Link &link : kLinks) {
        SCOPED_TRACE(link.address);
        // Minimised with a tray that holds the icon, the window goes to the tray.
        m->showMinimized();
        const uimap::UiMap before = MapWhen([](const uimap::UiMap &map) {
            return !map.Has(QStringLiteral("frmMain")) && map.Tray();
        });
        ASSERT_FALSE(before.Has(QStringLiteral("frmMain"))) << before.Dump().toStdString();
        FollowAndExpectBack(link);
    }
}
#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef TARV_TRAY_HOST
    constexpr bool tray = true;
#else
    constexpr bool tray = false;
#endif
    frmMain::InstallAsFrame();
    return xtest::RunAllTestsOnX(argc, argv, {.windowManager = true, .trayHost = tray});
}
