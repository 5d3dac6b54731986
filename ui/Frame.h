#pragma once
// What a window may ask of the frame (the main window), and nothing more: the windows never
// touch a widget of the frame or of another window, and never include the frame or another
// window. A window that opens another asks the frame. The frame library provides the main
// window behind this interface (frmMain implements it).
#include <QIcon>
#include <QRect>
#include <QString>
#include <Qt>

#include <cstdint>

class QMdiSubWindow;
class QWidget;

namespace forms { class ImageList; }
namespace modMain { class Progress; }

namespace ui {

// The windows another window may ask the frame to open, bring to the front or show help for.
enum class WindowId {
    Timers,      // the timers window (toolbar entry 0)
    DailyLog,    // the daily log (toolbar entry 1)
    Expenses,    // the expenses (toolbar entry 2)
    Synch,       // the synchronisation window (toolbar entry 3)
    Options,     // the options
    Login,       // the sign-in window, opened for reading
};

class Frame {
public:
    virtual ~Frame() = default;

    // ---- the main window itself -------------------------------------------------------------
    // Its outer rectangle on the screen, its frame included.
    virtual QRect OuterRect() const = 0;
    // Whether it is shown (it may still be minimised).
    virtual bool IsShown() const = 0;
    virtual Qt::WindowStates WindowState() const = 0;
    // Its caption (the timers window shows the running clock there while it is minimised).
    virtual void SetTitle(const QString &title) = 0;
    // Its icon, which the tray icon shows as well.
    virtual QIcon Icon() const = 0;
    // Raises and activates it; minimised or hidden to the tray, it comes back in its normal
    // state first. A main window not shown yet stays hidden.
    virtual void ToFront() = 0;
    // As the tray menu asks: shown in its normal state (toFront also raises and activates it),
    // or hidden to the tray.
    virtual void ShowFromTray(bool toFront) = 0;
    virtual void HideToTray() = 0;
    // Checks the connection now (modMain::IsConnected).
    virtual void CheckConnection() = 0;
    // Ends the program (modMain::ShutDown): with askSave the person is asked about unsaved
    // timers first. Returns only when the person chose to go on working.
    virtual void EndProgram(bool askSave) = 0;
    // Where long work shows its steps: the status line and the progress bar.
    virtual modMain::Progress *ProgressDisplay() = 0;
    // Makes lang (0 English, 1 Greek, 2 French, 3 German) the language in force, in the main
    // window and in every loaded window, exactly as a click on that language's flag does.
    // False when the string table cannot be read: the person has been told, and the language
    // in force stays.
    virtual bool SwitchLanguage(int16_t lang) = 0;
    // The leave button says what a click on it does now: "Minimise" while the program starts
    // with the desktop (modMain::AutoStart), "Exit" otherwise. Called whenever that changes.
    virtual void ShowLeaveCaption() = 0;

    // ---- its document area --------------------------------------------------------------------
    // Puts child into a new frame of the document area and returns that frame (which knows
    // its document area: a window needs no other way to it).
    virtual QMdiSubWindow *AddChildWindow(QWidget *child, Qt::WindowFlags flags) = 0;
    // A child window's frame that does not fit makes the main window grow (and give the room
    // back once the frame has gone).
    virtual void MakeRoomFor(QMdiSubWindow *childFrame) = 0;
    // The cover picture of the empty document area goes out of sight.
    virtual void HideCover() = 0;

    // ---- toolbar, recording light, tree pictures -----------------------------------------------
    // The toolbar marker beside entry index (0 timers .. 3 synchronisation).
    virtual void MarkToolbarEntry(int16_t index) = 0;
    // The recording light: the icon animation while a timer records, the still icon otherwise.
    virtual void SetRecordingLight(bool on) = 0;
    // The pictures of the project trees, shared by every window's tree.
    virtual forms::ImageList *TreeImages() = 0;

    // ---- the other windows ----------------------------------------------------------------------
    // Opens the window as its toolbar entry or menu does, with the same refusals. True when
    // the window is shown.
    virtual bool OpenWindow(WindowId window) = 0;
    // Loads the window when it is not loaded, shows it and brings it to the front, without
    // asking anything.
    virtual void ShowWindow(WindowId window) = 0;
    // The synchronisation window comes to the front and downloads the projects and the expense
    // categories.
    virtual void DownloadReferenceTables() = 0;
    // While rows are being sent the windows that edit them take no input (hold true), and take
    // it again afterwards; RefreshEditors then shows them the stored send states (their unsaved
    // edits stay on the rows still open to edits, and each tells whose edits were dropped).
    virtual void HoldEditors(bool hold) = 0;
    virtual void RefreshEditors() = 0;
    // An entry of the day was stored by another window (the timers): every open day window that
    // shows that day (or the day after, which an entry running past midnight reaches) shows it
    // at once, keeping the edits, the selected row and the open editor as the person left them.
    virtual void ShowStoredEntries(int32_t day) = 0;
    // The help window, brought to the front with the help page of the window, or with the
    // help index.
    virtual void ShowHelp(WindowId window) = 0;
    virtual void ShowHelpIndex() = 0;
    // The video window: the about panel, or a help animation (a file of the program folder).
    virtual void ShowAbout() = 0;
    virtual void PlayHelpVideo(const QString &fileName) = 0;
};

// The frame, the main window loaded first when it is not loaded yet; nullptr only in a program
// without a frame.
Frame *TheFrame();
// The frame while the main window is loaded, else nullptr.
Frame *LoadedFrame();

// How the frame library hands in its main window (as the program starts, before any window is
// made): with load true it loads the window when it is not loaded yet, with load false it
// gives nullptr then.
using FrameProvider = Frame *(*)(bool load);
void SetFrameProvider(FrameProvider provider);

} // namespace ui
