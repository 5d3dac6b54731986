#pragma once
// The day editor that the daily log and the expenses window share: a day shown in a grid, one
// row of it open in the editor strip below, and the way from day to day. What is the same in both
// lives here once: the controls of the day (its label, its list, previous and next, new and delete
// day, the grid and the row commands), the row the editor shows and its binding to the grid, the
// one question before unsaved edits are dropped, the busy guard while a request is under way, the
// day deletes under it, and the day read again after another window sent its rows. What is a
// window's own (its fields, rules, menus and messages) reaches the editor through DayHooks and
// DayTexts, which the window hands in once its controls exist (AttachDay).
//
// The editor names no window: the frame reaches every open day editor through HoldEditors,
// RefreshEditors and ShowStoredEntries below.
#include "base/RowTypes.h"
#include "ui/KeptEdits.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
namespace forms {
class ComboBox;
class FlexGrid;
class Label;
} // namespace forms

namespace ui {

// The controls of a day window, under the names both windows give them.
struct DayControls {
    forms::Label *lblDay = nullptr;          // caption: the shown day; tag: its day key
    forms::ComboBox *cmbDays = nullptr;      // the days with rows, and today
    std::array<QPushButton *, 2> btnNP{};    // previous / next day
    QPushButton *btnNewDate = nullptr;
    QPushButton *btnDelDate = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnExit = nullptr;
    forms::FlexGrid *lstLog = nullptr;       // the day's rows
    QMenu *mnuDays = nullptr;
    QAction *mnuDays_Add = nullptr;
    QAction *mnuDays_Del = nullptr;
    QAction *mnuDays_DelAll = nullptr;
    QMenu *mnuSynch = nullptr;
    QAction *mnuSynch_Item = nullptr;
    QAction *mnuSynch_Day = nullptr;

    // The day label is being set from the day list (or the previous and next buttons): the day
    // is not added to the list again.
    bool DaySetFromList = false;
};

// What the editor asks of its window.
struct DayHooks {
    // The day's model: its rows with unsaved edits, and whether a day is shown.
    std::function<int()> unsavedRows;
    std::function<bool()> hasDay;
    // Reads the day (its key) into the model and shows its rows; the editor shows no row then.
    std::function<void(int32_t day)> loadDay;
    // Fills the window's fields with the row; false when the row may not be opened (the editor
    // then keeps what it showed).
    std::function<bool(int row)> openRow;
    // Empties and locks the window's fields, its pop-ups (the task tree, the picker) closed.
    std::function<void()> clearEditor;
    // Closes the pop-ups that lie over the editor (the task tree) before a command runs.
    std::function<void()> closePopups;
    // The day before (next false) or after the shown one that has rows, as its date text; ""
    // for none.
    std::function<QString(const QDate &shown, bool next)> nextPrevDay;
    // Whether the window's table holds rows of the current user on a day (the calendar refuses
    // such a day as a new one).
    std::function<bool(const QDate &day)> dayHasRows;
    // A day chosen in the list has been shown (after its rows were loaded).
    std::function<void()> dayChosen;
    // The model shows no day (and the window its empty total, say).
    std::function<void()> showNoDay;
    // The day list filled again: the days with rows, and today.
    std::function<void()> refillDays;
    // Deletes the shown day's rows (allDays false) or every day's; 0 or the engine's number
    // with its text in *why.
    std::function<int32_t(bool allDays, QString *why)> deleteDays;
    // A day delete failed: the window tells the person and shows what is stored.
    std::function<void(bool allDays, int32_t error, const QString &why)> deleteFailed;
    // Reads the stored send states into the model keeping the unsaved edits of the rows still
    // open to edits, and shows the rows; the rows whose edits were dropped, as the person knows
    // them.
    std::function<QStringList()> takeSendStates;
    // The busy state changed: the window's own commands follow it.
    std::function<void()> busyChanged;
    // Rows of the day were stored by another window (the timers wrote an entry of it): the
    // window shows what is stored now, keeping the edits, the selected row and the open editor.
    // Unset for a window whose rows no other window stores.
    std::function<void(int32_t day)> storedElsewhere;
};

// The window's own texts: the string ids of its messages.
struct DayTexts {
    int16_t thereAre = 360;        // "There are" before the count of unsaved rows
    int16_t closeDrop = 361;       // ... the window closes and they are lost
    int16_t closeDropOne = 1880;   // the same about one row
    int16_t switchDrop = 0;        // ... another day is shown and they are lost
    int16_t switchDropOne = 0;
    int16_t droppedBySend = 0;     // whose edits went with a row the service accepted meanwhile
    int16_t noDayIcon = 16;        // the icon of "nothing selected" before a day delete
    int16_t deleteAllIcon = 1;     // the buttons and icon of the question before every day goes
};

// The row of a day's model that holds a stored entry (ui/KeptEdits.h).
using keptedits::RowOfStored;

class DayEditor : public DayControls {
public:
    DayEditor();
    virtual ~DayEditor();
    DayEditor(const DayEditor &) = delete;
    DayEditor &operator=(const DayEditor &) = delete;

    // Once the window's controls exist: its hooks, its texts, and the Save and Delete entries of
    // its menus (which follow btnSave and btnDel).
    void AttachDay(QWidget *window, DayHooks hooks, DayTexts texts, QAction *saveEntry, QAction *delEntry);

    // ---- the open row -----------------------------------------------------------------------
    // The row the editor shows, -1 for none. Every edit, Save and Delete go to it, whatever row
    // the grid highlights; a key or a press that moves the grid's row closes the editor.
    int OpenRow() const { return m_openRow; }
    // Opens the row in the editor (the grid's current row for -2); false when it did not open.
    bool OpenInEditor(int row = -2);
    // The editor shows no row: fields empty and locked, Save and Delete off.
    void CloseRow();
    // After a save, the day read again: the saved row (-1 for none) is the grid's current row, in
    // view, and open in the editor as it is stored, Save off until the next edit; without it the
    // editor shows no row.
    void OpenSavedRow(int row);
    // The rows were shown again in another order: the open row goes with its own (-1 closes it).
    void FollowOpenRow(int row) { m_openRow = row; }

    // ---- the commands of the open row --------------------------------------------------------
    // What the editor asks of Save and Delete; while a request is under way both stay off and
    // come back as last asked.
    void SetSaveWanted(bool on);
    void SetDelWanted(bool on);
    bool SaveWanted() const { return m_saveWanted; }
    bool DelWanted() const { return m_delWanted; }

    // ---- the busy guard ------------------------------------------------------------------------
    // A request is under way (this window's own, or any other): nothing may start another one or
    // change or delete stored rows.
    bool Busy() const;
    // While a Hold lives the window takes no input (it repaints); holds nest. A Hold outlives the
    // window safely (the program may end while a request waits).
    class Hold {
    public:
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        friend class DayEditor;
        struct State;
        explicit Hold(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state;
    };
    Hold HoldWhileSending() const;
    // Busy, or the window held: no other day is shown meanwhile (a reply would be written into
    // rows of the day that was read instead). A window that shows no day yet shows the day its
    // list chose once the request is over and the hold let go.
    bool Held() const;

    // ---- the days ------------------------------------------------------------------------------
    // True when no row has unsaved edits, or the person agrees to drop them; closing chooses the
    // question's ending (the window closes, or another day is shown).
    bool MayDropEdits(bool closing);
    // The day list was clicked: its day is shown after the question (No puts the list back).
    void DayListClicked();
    // Shows the day the list shows.
    void ShowListedDay();
    // The previous (0) or next (1) day with rows.
    void StepDay(int index);
    // A day from the calendar.
    void PickNewDay();
    // The day label changed: the day it names is shown (and joins the list once).
    void DayLabelChanged();
    // No day shown: empty grid and label, the editor closed, previous and next off.
    void ShowNoDay();
    // The day's rows, or every day's, deleted after asking; refused while a request is under way.
    void DeleteShownDay();
    void DeleteEveryDay();
    // After another window sent rows: the stored send states shown, the unsaved edits kept on the
    // rows still open to edits, the editor closed, and the person told whose edits went.
    void ShowStoredSendStates();
    // Tells the person whose unsaved edits went with an entry the service accepted meanwhile
    // (the rows as the person knew them; nothing for none).
    void TellEditsDropped(const QStringList &rows);

    // ---- what the frame asks of every open day editor -------------------------------------------
    // While rows are sent elsewhere the editors take no input (hold true), and take it again.
    static void HoldEditors(bool hold);
    // Each open editor shows the stored send states (ShowStoredSendStates).
    static void RefreshEditors();
    // Each open editor whose rows another window stores is told that rows of the day were
    // stored (DayHooks::storedElsewhere).
    static void ShowStoredEntries(int32_t day);

private:
    // Each editor open now that is still open when its turn comes.
    static void ForEachOpenEditor(const std::function<void(DayEditor &)> &act);
    void ApplyBusy();
    void ApplyCommands();
    // The day chosen while the window was held and showed none, shown once it is free.
    void ShowWaitingDay();
    // Deletes the shown day or every day through the window, tells a failure, else shows no day.
    void DeleteDays(bool allDays);

    QWidget *m_window = nullptr;
    DayHooks m_hooks;
    DayTexts m_texts;
    QAction *m_saveEntry = nullptr;
    QAction *m_delEntry = nullptr;
    int m_openRow = -1;
    bool m_saveWanted = false;
    bool m_delWanted = false;
    bool m_dropAgreed = false;     // the person already agreed to drop the edits for this change
    bool m_quietLabel = false;     // the day label is emptied by ShowNoDay
    bool m_dayWaits = false;       // the listed day is shown once no request holds the window
    std::shared_ptr<Hold::State> m_hold;
};

} // namespace ui
