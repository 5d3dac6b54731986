// The timers window's frame: what it does when it is loaded and each time it becomes the active
// child of the main window, its menus, the status-line hints of its controls, its captions and
// the report of the version check.
#include "recorder/frmStart.h"

#include "ui/ChildWindow.h"
#include "ui/Captions.h"

#include "base/RequestGuard.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "base/modMain_Service.h"
#include "platform/forms/Tag.h"
#include "platform/forms/Units.h"
#include "recorder/RecorderLog.h"
#include "recorder/frmSysTray.h"
#include "store/modDBchr.h"
#include "ui/Frame.h"
#include "ui/SettingsListener.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/Lists.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace {

// The load goes on past a step that fails: a failure skips only that step.
void Step(const std::function<void()> &step)
{
    modMain::LoadStep(lcRecorder(), "loading the timers window", step);
}

// The hourglass while the window works; the normal pointer again when it is done.
void ShowHourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void RestorePointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

template <class T>
T *Need(T *control)
{
    if (!control)
        throw std::runtime_error("control missing");
    return control;
}

void CallShutDown()
{
    ui::TheFrame()->EndProgram(true);
}

// The service's web address: the scheme, host and port of the address its requests go to.
QString ServiceWebAddress()
{
    const QUrl endpoint(modHttp::ServiceEndpoint());
    return endpoint.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

constexpr int kMenuHeight = 390;   // twips: the strip the controls leave for the menu bar

} // namespace

frmStart::frmStart()
{
    using namespace modMain;
    setObjectName("frmStart");
    setWindowTitle(QStringLiteral("Live Recording"));
    CreateControls();
    CreateMenus();
    m_parkLater = new QTimer(this);
    m_parkLater->setSingleShot(true);
    m_parkLater->setInterval(700);
    connect(m_parkLater, &QTimer::timeout, this, &frmStart::ParkLoaded);
    ui::SetSettingsListener(this);
    // An entry the timers write reaches the windows that show its day at once.
    m_timers.OnEntryStored([](int32_t day) {
        if (ui::Frame *main = ui::LoadedFrame())
            main->ShowStoredEntries(day);
    });

    ui::Frame *main = ui::TheFrame();
    // The window fills the document area at its top left corner, without a frame of its own.
    m_sub = main->AddChildWindow(this, Qt::SubWindow | Qt::FramelessWindowHint);
    m_sub->setObjectName("frmStartSub");
    ChildWindow::WatchActivation(this, m_sub, [this] { Form_Activate(); });

    // At the top left of the document area, the project tree by the left edge.
    Step([&] {
        m_sub->move(0, 0);
        forms::Move(MyTree, 180, forms::Top(MyTree));
    });
    // The tray component; its icon and menu only when the program starts with the session.
    Step([&] { CreateSysTray(); });
    Step([&] {
        if (AutoStart == 1)
            setSysTray();
    });
    Step([&] { ApplyLang(); });
    // The balloon that says the program is there; not over a running timer while the main window
    // is minimised or maximised.
    Step([&] {
        const bool mainNotNormal = main->WindowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
        if (ShowBalloons == 1 && !(mainNotNormal && TimerRunning) && m_frmSysTray)
            m_frmSysTray->ShowBalloonTip(QStringLiteral("Tarvelo Desktop"), QString(), 0, 30000);
    });
    // An empty timer list that shows only the picture and the three names of a row.
    Step([&] { lstTimers->SetRows(0); });
    Step([&] { ResetEditPanel(); });
    Step([&] {
        LayOutGrid();
        lstTimers->SetFixedRows(0);
    });
    // The digits of the elapsed time, at zero.
    Step([&] { LoadDigitPictures(); });
    // The timers parked by the last run come back, a running one counting on.
    Step([&] {
        int32_t running = -1;
        LoadRunning(running);
        if (running != -1) {
            TimerRunning = true;
            LoadRecArr(int16_t(running));
            SetTaskbarIcon();
        }
        // The person sees at once what came back: the running timer selected, its start and
        // its time counting, Stop and Cancel as they stand for it (else the row left selected).
        if (lstTimers->Rows() > 0) {
            if (running != -1)
                lstTimers->SetRow(running);
            DoClick();
        }
    });
    // The hot key of the settings works from the start, not only once the options have been
    // saved in this run.
    Step([&] { SetHotKey(); });
    // The hint of an empty list, and the connection state in the main window.
    Step([&] { picInfo->setVisible(lstTimers->Rows() == 0); });
    Step([&] { main->CheckConnection(); });
    FormLoaded[fiStart] = true;
}

frmStart::~frmStart()
{
    ui::RemoveSettingsListener(this);
    Forget(this);
}

void frmStart::CreateMenus()
{
    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuBar->setNativeMenuBar(false);
    forms::Move(mnuBar, 0, 0, forms::Width(this), kMenuHeight);

    const auto item = [this](QMenu *menu, const char *name, const QString &caption, void (frmStart::*handler)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    const auto dash = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    mnuFile = mnuBar->addMenu(QStringLiteral("Tarvelo Desktop"));
    mnuFile->setObjectName("mnuFile");
    mnuFile->menuAction()->setObjectName("mnuFile");
    connect(mnuFile, &QMenu::aboutToShow, this, &frmStart::mnuFile_Click);
    mnuFile_Updates = item(mnuFile, "mnuFile_Updates", QStringLiteral("Check for Updates"), &frmStart::mnuFile_Updates_Click);
    mnuFile_About = item(mnuFile, "mnuFile_About", QStringLiteral("About"), &frmStart::mnuFile_About_Click);
    mnuFile_Dash = dash(mnuFile, "mnuFile_Dash");
    mnuFile_Exit = item(mnuFile, "mnuFile_Exit", QStringLiteral("Exit"), &frmStart::mnuFile_Exit_Click);
    // A request under way (the day's download) turns the event loop while it waits: a check
    // clicked then could not be sent, so the item waits for the request to end.
    connect(RequestGuard::Notifier(), &RequestBusy::BusyChanged, this, [this] { EnableUpdatesItem(); });

    mnuOptions = mnuBar->addMenu(QStringLiteral("Options"));
    mnuOptions->setObjectName("mnuOptions");
    mnuOptions->menuAction()->setObjectName("mnuOptions");
    mnuOptions_Form = item(mnuOptions, "mnuOptions_Form", QStringLiteral("Options Form"), &frmStart::mnuOptions_Form_Click);
    mnuMan_Dash1 = dash(mnuOptions, "mnuMan_Dash1");

    mnuHelp = mnuBar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName("mnuHelp");
    mnuHelp->menuAction()->setObjectName("mnuHelp");
    mnuHelp_Help = item(mnuHelp, "mnuHelp_Help", QStringLiteral("Help on Tarvelo"), &frmStart::mnuHelp_Help_Click);
    mnuHelp_Form = item(mnuHelp, "mnuHelp_Form", QStringLiteral("Help on this Form"), &frmStart::mnuHelp_Form_Click);
    mnuHelp_Dash0 = dash(mnuHelp, "mnuHelp_Dash0");
    mnuHelp_video = item(mnuHelp, "mnuHelp_video", QStringLiteral("Show Video Help "), &frmStart::mnuHelp_video_Click);

    // Status-line hints over the controls, and the tree that folds away.
    for (QWidget *w : std::initializer_list<QWidget *>{btnQ, btnStart, btnStop, btnLoad, btnUnload, lProj, btnCancel, frAct, frEdit}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    connect(lTask, &forms::Label::Click, this, [this] { MyTree->setVisible(false); });
}

// ---- showing and activation ----------------------------------------------------------------

void frmStart::ShowForm()
{
    ChildWindow::BringToFront(this);
    modMain::FormLoaded[modMain::fiStart] = true;
}

void frmStart::Form_Activate()
{
    using namespace modMain;
    ui::Frame *main = ui::TheFrame();
    // Busy while the window gets ready: the hint of an empty list, the tree's pictures, its toolbar
    // entry marked.
    ShowHourglass();
    picInfo->setVisible(lstTimers->Rows() == 0);
    MyTree->SetImageList(main->TreeImages());
    main->MarkToolbarEntry(0);

    if (modDBchr::CountCategs() == 0) {
        // Nothing to record on yet: the person's categories have to come from the service.
        RestorePointer();
        if (IsConnected) {
            bool download = true;
            if (!m_categNotice) {
                ShowMsg(GetLangString(73), 64);
                m_categNotice = true;
            } else if (ShowMsg(GetLangString(72), 4) == 7) {
                download = false;
                QPointer<frmStart> self(this);
                CallShutDown();
                // Still here: the person chose to go on working (unless the windows are gone).
                if (!self || !ui::LoadedFrame())
                    return;
            }
            if (download) {
                ShowHourglass();
                main->DownloadReferenceTables();
                RestorePointer();
            }
        }
    } else {
        // Categories to record on: the project tree is filled once, and the notice is told again
        // should they all go.
        RestorePointer();
        if (MyTree->Count() == 0)
            ui::FillProjectTree(MyTree, false, false);
        m_categNotice = false;
    }
    // The cover of the empty document area goes out of sight.
    main->HideCover();
    FormLoaded[fiStart] = true;
}

void frmStart::closeEvent(QCloseEvent *e)
{
    // The timers live in this window: it is never closed on its own, only with the program.
    e->ignore();
}

// ---- status-line hints ---------------------------------------------------------------------

bool frmStart::eventFilter(QObject *watched, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseMove || t == QEvent::Enter) {
        int16_t id = 0;
        if (watched == btnQ) id = 76;
        else if (watched == btnStart) id = 77;
        else if (watched == btnStop) id = 78;
        else if (watched == btnLoad) id = 79;
        else if (watched == btnUnload) id = 80;
        else if (watched == lProj) id = 81;
        else if (watched == btnCancel) id = 82;
        else if (watched == frAct || watched == frEdit) id = -1;
        if (id != 0)
            modMain::SetStatus(id, QString());
        // A move over a control is its own: the frame around it does not clear its hint.
        if (id > 0 && t == QEvent::MouseMove)
            return true;
    } else if (t == QEvent::MouseButtonPress && watched == frEdit) {
        MyTree->setVisible(false);
    }
    return QWidget::eventFilter(watched, e);
}

// ---- menus ----------------------------------------------------------------------------------

void frmStart::mnuFile_Click()
{
    EnableUpdatesItem();
}

void frmStart::EnableUpdatesItem()
{
    if (mnuFile_Updates)
        mnuFile_Updates->setEnabled(modMain::IsConnected && !RequestGuard::Busy());
}

void frmStart::mnuFile_Updates_Click()
{
    DisplayUpdatesResult(true);
}

void frmStart::mnuFile_About_Click()
{
    ui::TheFrame()->ShowAbout();
}

void frmStart::mnuFile_Exit_Click()
{
    // After the menu has closed: the shutdown takes this window with it.
    QTimer::singleShot(0, [] { CallShutDown(); });
}

void frmStart::mnuOptions_Form_Click()
{
    // One way into the options for every caller: refused while a timer records (string 92).
    ui::TheFrame()->OpenWindow(ui::WindowId::Options);
}

void frmStart::mnuHelp_Help_Click()
{
    ui::TheFrame()->ShowHelpIndex();
}

void frmStart::mnuHelp_Form_Click()
{
    ui::TheFrame()->ShowHelp(ui::WindowId::Timers);
}

void frmStart::mnuHelp_video_Click()
{
    ui::TheFrame()->PlayHelpVideo(QStringLiteral("hlp_LiveRecording.swf"));
}

// ---- captions -------------------------------------------------------------------------------

void frmStart::ApplyLang()
{
    using namespace modMain;
    modMain::ApplyLangOrTell([&] {
        for (int i = 1; i <= 10; ++i)
            Need(lbl[i])->SetCaption(GetLangString(int16_t(forms::Tag(lbl[i]).toInt())));
        Need(lblInfo)->SetCaption(GetLangString(11, true));
        Need(frAct)->setTitle(GetLangString(12));
        Need(frEdit)->setTitle(GetLangString(13));
        Need(btnLoad)->setText(GetLangString(901));
        Need(btnUnload)->setText(GetLangString(902));
        QuickRecName = GetLangString(25);
        Need(mnuOptions)->setTitle(GetLangString(49));
        Need(mnuOptions_Form)->setText(GetLangString(50));
        Need(mnuFile_About)->setText(GetLangString(51));
        Need(mnuFile_Updates)->setText(GetLangString(53));
        Need(mnuFile_Exit)->setText(GetLangString(24));
        Need(mnuHelp)->setTitle(GetLangString(958));
        Need(mnuHelp_Help)->setText(GetLangString(54));
        Need(mnuHelp_video)->setText(GetLangString(977));
        Need(mnuHelp_Form)->setText(GetLangString(959));
        if (AutoStart == 1 && m_frmSysTray) {
            static const int16_t kTrayIds[7] = {86, 87, 88, 89, 90, 0, 24};
            for (int i = 0; i < 7; ++i) {
                if (i == 5)
                    continue;   // the separator
                if (QAction *a = m_frmSysTray->mnuSysTray(i))
                    a->setText(QStringLiteral("&") + GetLangString(kTrayIds[i]));
            }
        }
    });
}

// ---- the version check -----------------------------------------------------------------------

void frmStart::DisplayUpdatesResult(bool showAlways)
{
    using namespace modMain;
    // The transport sends nothing while another request is in flight: its empty answer would
    // read as "no reply" for a request that never left. Nothing is checked and nothing told.
    if (RequestGuard::Busy())
        return;
    ShowHourglass();
    QString result;
    try {
        ui::Frame *main = ui::LoadedFrame();
        result = CheckVersion(main ? main->ProgressDisplay() : nullptr);
    } catch (const std::exception &e) {
        qCWarning(lcRecorder, "the version check: %s", e.what());
        result = QStringLiteral("#") + GetLangString(817);
    }
    // The person answers the boxes below with the normal pointer.
    RestorePointer();
    if (result.startsWith(QLatin1Char('#'))) {
        if (showAlways)
            ShowMsg(result.mid(1), 16);
    } else if (result == QStringLiteral("-1")) {
        if (showAlways)
            ShowMsg(GetLangString(1001), 48);
    } else if (ShowMsg(GetLangString(1002), 36) == 6) {
        ShellOpen(this, ServiceWebAddress() + DownloadPagePath);
    }
}
