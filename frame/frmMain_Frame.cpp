// The main window as the frame the windows ask (ui::Frame): what belongs to the main window,
// and the way from one window to another.
#include "frame/frmMain.h"

#include "base/modMain.h"
#include "expenses/frmDailyExp.h"
#include "frame/ShutDown.h"
#include "options_help/frmHlp.h"
#include "options_help/frmOptions.h"
#include "options_help/frmVideo.h"
#include "platform/forms/Units.h"
#include "recorder/frmStart.h"
#include "resources/Pictures.h"
#include "sync/frmSynch.h"
#include "timelog/frmDaily.h"
#include "ui/DayEditor.h"
#include "ui/ChildWindow.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

void frmMain::InstallAsFrame()
{
    ui::SetFrameProvider([](bool load) -> ui::Frame * { return load ? frmMain::Get() : frmMain::Peek(); });
}

// ---- the main window itself ---------------------------------------------------------------------

QRect frmMain::OuterRect() const
{
    return frameGeometry();
}

bool frmMain::IsShown() const
{
    return isVisible();
}

Qt::WindowStates frmMain::WindowState() const
{
    return windowState();
}

void frmMain::SetTitle(const QString &title)
{
    if (windowTitle() != title)
        setWindowTitle(title);
}

QIcon frmMain::Icon() const
{
    return windowIcon();
}

void frmMain::ToFront()
{
    // Minimised on the taskbar or hidden to the tray, the window comes back first: raising a
    // window the person cannot see shows nothing. One not shown yet (before the sign-in is
    // over) stays as it is.
    if (m_inTray || (isVisible() && isMinimized())) {
        ShowFromTray(true);
        return;
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void frmMain::HideToTray()
{
    GoToTray();
    raise();
}

void frmMain::EndProgram(bool askSave)
{
    modMain::ShutDown(askSave);
}

modMain::Progress *frmMain::ProgressDisplay()
{
    return this;
}

// ---- the document area ----------------------------------------------------------------------------

QMdiSubWindow *frmMain::AddChildWindow(QWidget *child, Qt::WindowFlags flags)
{
    return mdi->addSubWindow(child, flags);
}

void frmMain::HideCover()
{
    if (picCover)
        forms::Move(picCover, -12000, forms::Top(picCover));
}

// ---- toolbar, recording light, tree pictures ---------------------------------------------------

void frmMain::SetRecordingLight(bool on)
{
    if (on) {
        if (tmrIcon)
            tmrIcon->start();
        return;
    }
    if (tmrIcon)
        tmrIcon->stop();
    setWindowIcon(res::Icon(QStringLiteral("ARUNNOT")));
}

forms::ImageList *frmMain::TreeImages()
{
    return &imgLst;
}

// ---- the other windows -------------------------------------------------------------------------------

void frmMain::ShowWindow(ui::WindowId window)
{
    using ui::WindowId;
    switch (window) {
    case WindowId::Timers:
        ChildWindow::BringToFront(frmStart::Get());
        return;
    case WindowId::DailyLog:
        ChildWindow::BringToFront(frmDaily::Get());
        return;
    case WindowId::Expenses:
        ChildWindow::BringToFront(frmDailyExp::Get());
        return;
    case WindowId::Synch:
        ChildWindow::BringToFront(frmSynch::Get());
        return;
    case WindowId::Options:
        ChildWindow::BringToFront(frmOptions::Get());
        return;
    case WindowId::Login:
        // The sign-in window shows only as a view that signs nobody in.
        OpenWindow(WindowId::Login);
        return;
    }
}

void frmMain::DownloadReferenceTables()
{
    frmSynch *synch = frmSynch::Get();
    ChildWindow::BringToFront(synch);
    synch->btnConnect_Click(0);
}

void frmMain::HoldEditors(bool hold)
{
    ui::DayEditor::HoldEditors(hold);
}

void frmMain::RefreshEditors()
{
    // The open day editors show the stored send states; their unsaved edits stay on the rows
    // still open to edits, and each tells whose edits went with a row the service accepted
    // meanwhile.
    ui::DayEditor::RefreshEditors();
}

void frmMain::ShowStoredEntries(int32_t day)
{
    ui::DayEditor::ShowStoredEntries(day);
}

void frmMain::ShowHelp(ui::WindowId window)
{
    // A window's help page is named after the window: hlp_<its object name>.
    using ui::WindowId;
    switch (window) {
    case WindowId::Timers:
        frmHlp::ShowHelpFor(QStringLiteral("frmStart"));
        return;
    case WindowId::DailyLog:
        frmHlp::ShowHelpFor(QStringLiteral("frmDaily"));
        return;
    case WindowId::Expenses:
        frmHlp::ShowHelpFor(QStringLiteral("frmDailyExp"));
        return;
    case WindowId::Synch:
        frmHlp::ShowHelpFor(QStringLiteral("frmSynch"));
        return;
    case WindowId::Options:
        frmHlp::ShowHelpFor(QStringLiteral("frmOptions"));
        return;
    case WindowId::Login:
        frmHlp::ShowHelpFor(QStringLiteral("frmLogin"));
        return;
    }
}

void frmMain::ShowHelpIndex()
{
    frmHlp::ShowHelpIndex();
}

void frmMain::ShowAbout()
{
    frmVideo::ShowAbout();
}

void frmMain::PlayHelpVideo(const QString &fileName)
{
    frmVideo::PlayHelpVideo(fileName);
}
