// The timers window's tray icon with its menu, and the global hot key.
#include "recorder/frmStart.h"

#include "base/modMain.h"
#include "recorder/CHotKey.h"
#include "recorder/frmSysTray.h"
#include "ui/Frame.h"
#include "ui/ShowMsg.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

// Items of the tray menu, in the order setSysTray adds them.
enum TrayItem { itOpen = 0, itHide = 1, itRec = 2, itStart = 3, itStop = 4, itDash = 5, itClose = 6 };

bool IsNormal(Qt::WindowStates state)
{
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool IsMinimised(Qt::WindowStates state)
{
    return (state & Qt::WindowMinimized) != 0;
}

} // namespace

void frmStart::CreateSysTray()
{
    m_frmSysTray = std::make_shared<frmSysTray>();
    frmSysTray *tray = m_frmSysTray.get();
    connect(tray, &frmSysTray::MenuClick, this, &frmStart::m_frmSysTray_MenuClick);
    connect(tray, &frmSysTray::SysTrayMouseDown, this, &frmStart::m_frmSysTray_SysTrayMouseDown);
    connect(tray, &frmSysTray::SysTrayDoubleClick, this, &frmStart::m_frmSysTray_SysTrayDoubleClick);
}

void frmStart::setSysTray()
{
    using modMain::GetLangString;
    // The menu belongs to its component: a second build goes on a new one.
    if (!m_frmSysTray || m_frmSysTray->mnuSysTray(0)->isVisible())
        CreateSysTray();
    frmSysTray *tray = m_frmSysTray.get();
    const QString amp = QStringLiteral("&");
    tray->AddMenuItem(amp + GetLangString(86), QStringLiteral("open"), false);
    tray->AddMenuItem(amp + GetLangString(87), QStringLiteral("hide"), false);
    tray->AddMenuItem(GetLangString(88), QStringLiteral("rec"), false);
    tray->AddMenuItem(amp + GetLangString(89), QStringLiteral("start"), false);
    tray->AddMenuItem(amp + GetLangString(90), QStringLiteral("stop"), false);
    tray->AddMenuItem(QStringLiteral("-"), QString(), false);
    tray->AddMenuItem(amp + GetLangString(24), QStringLiteral("close"), false);
    tray->ToolTip(QStringLiteral("Tarvelo Desktop"));
    if (ui::Frame *main = ui::LoadedFrame())
        tray->IconHandle(main->Icon());
}

void frmStart::SetTaskbarIcon()
{
    if (modMain::ShowBalloons != 1)
        return;
    ui::Frame *main = ui::LoadedFrame();
    if (!main)
        return;
    main->SetRecordingLight(modMain::TimerRunning);
    if (!m_frmSysTray)
        CreateSysTray();
    m_frmSysTray->IconHandle(main->Icon());
}

void frmStart::m_frmSysTray_MenuClick(int Index, const QString &Key)
{
    if (Key == QStringLiteral("open")) {
        ui::TheFrame()->ShowFromTray(false);
    } else if (Key == QStringLiteral("hide")) {
        ui::TheFrame()->HideToTray();
    } else if (Key == QStringLiteral("rec")) {
        if (m_frmSysTray)
            m_frmSysTray->ShowMenu();
    } else if (Key == QStringLiteral("start")) {
        if (!modMain::TimerRunning)
            QuickRec();
    } else if (Key == QStringLiteral("stop")) {
        // From the tray the segment ends without an entry. The buttons then follow the
        // selected row, whichever it is.
        StopAction(GetRunning(), false);
        DoClick();
    } else if (Key == QStringLiteral("close")) {
        // Once this handler has returned: the shutdown takes the tray component (whose event
        // this is) and this window down with it. The timers are handed to the next run without
        // a question, but edits a window holds unsaved are never dropped without one: No keeps
        // the program running with them.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (winreg::QueryUnloadLoadedWindows())
                    ui::TheFrame()->EndProgram(false);
            },
            Qt::QueuedConnection);
    }
}

void frmStart::m_frmSysTray_SysTrayMouseDown(int Button)
{
    if (Button != 2 || !m_frmSysTray)
        return;
    frmSysTray *tray = m_frmSysTray.get();
    const bool running = modMain::TimerRunning;
    tray->EnableMenuItem(itRec, false);
    tray->CheckMenuItem(itRec, running);
    tray->EnableMenuItem(itStart, !running);
    tray->EnableMenuItem(itStop, running);
    if (modMain::AutoStart == 1) {
        const Qt::WindowStates state = ui::TheFrame()->WindowState();
        tray->EnableMenuItem(itHide, IsNormal(state));
        tray->EnableMenuItem(itOpen, IsMinimised(state));
        const QAction *hide = tray->mnuSysTray(itHide);
        tray->DefaultMenuIndex(hide && hide->isEnabled() ? itHide : itOpen);
    }
    // A component without the menu (AutoStart 0: the icon only carries balloons) shows nothing.
    tray->ShowMenu();
}

void frmStart::m_frmSysTray_SysTrayDoubleClick(int Button)
{
    ui::TheFrame()->ShowFromTray(true);
}

void frmStart::LetGoOfHotKey()
{
    m_Hotkey.reset();
}

void frmStart::TakeHotKey()
{
    SetHotKey();
}

void frmStart::ApplyTraySetting(int autoStartBefore)
{
    if (modMain::AutoStart != 1)
        m_frmSysTray.reset();
    else if (!m_frmSysTray || autoStartBefore != 1)
        setSysTray();
}

void frmStart::SetHotKey()
{
    // The old key goes first, so that the same combination can be taken again.
    m_Hotkey.reset();
    if (modMain::HotKeyCode == 0 || modMain::HotKeyMask == 0)
        return;
    m_Hotkey = std::make_shared<CHotKey>();
    connect(m_Hotkey.get(), &CHotKey::Hotkey, this, &frmStart::m_Hotkey_Hotkey);
    m_Hotkey->hwnd(this);
    // A key another program holds stays unregistered; nobody is told.
    m_Hotkey->SetHotKey(modMain::HotKeyCode, static_cast<uint8_t>(modMain::HotKeyMask));
}

void frmStart::m_Hotkey_Hotkey()
{
    if (modMain::TimerRunning) {
        // The running row, whichever row the person has selected since, stopped as the Stop
        // button would: a timer without an activity keeps running (it could not be saved).
        const int16_t running = GetRunning();
        if (running >= 0 && !m_timers.At(running).catId) {
            modMain::ShowMsg(modMain::GetLangString(71), 16);
            return;
        }
        StopAction(running, true);
        DoClick();
    } else {
        QuickRec();
    }
}
