#pragma once
// The daily time-log window: a child window of the main window for one day's time-log
// entries. The day's rows live in a DayModel; the grid lstLog shows them, one row per entry
// (columns in timelog/DailyRules.h), and the editor strip below it hands each edit to the model.
#include "ui/ChildWindow.h"
#include "ui/DayEditor.h"
#include "ui/FormInstance.h"
#include "timelog/DayModel.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;

class clsTimePicker;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace forms {
class ComboBox;
class FlexGrid;
class Label;
class Node;
class TreeView;
} // namespace forms

class frmDaily : public ChildWindow, public ui::DayEditor, public FormInstance<frmDaily, modMain::fiDaily> {
    Q_OBJECT
public:
    frmDaily();
    ~frmDaily() override;

    // Every caption of the window in the current language; a failure is told and LangID goes
    // back to PrevLangID.
    void ApplyLang();
    // Send-state pictures and colours of one row, or of every row for -1.
    void SetColorsAndPics(int row);

    // Reads the shown day's recorded entries again, in order of start, and shows them. false on
    // success, true when the day could not be read (the rows read so far stay).
    bool LoadDailyLog();
    // The shown day read again from the database (after a failed delete or a send: what it
    // holds), free time shown again when it is on, and the editor closed: the first row is
    // current now, whatever the editor showed.
    void ReloadDay();

    // The shown day's rows, as the grid shows them.
    const DayModel &Day() const { return *m_day; }

    // Sends the entry of a grid row to the service and keeps the reply as its send state.
    void SynchTimeLog(int row);

    // Saving and deleting.
    void btnSave_Click();
    // Writes the entry of the row as it stands; 0 or the engine's error number.
    int32_t UpdateDaily(int row);
    // Deletes the entry of the current row and removes the row; 0 or the error number, with the
    // engine's description in *error when given.
    int32_t DeleteDaily(QString *error = nullptr);
    // The same for any row.
    int32_t DeleteRow(int row, QString *error = nullptr);
    // The editor becomes read-only (an entry the service has accepted).
    void DisableAll();

    // The editor strip: a grid row opened in it, its task picked in the tree, its start, end
    // and comment edited (each edit goes into the row at once).
    void lstLog_Click();
    // The row under the mouse tells its send state on the status line.
    void lstLog_MouseMove(int button, int shift, double x, double y);
    void MyTree_NodeClick(forms::Node *node);
    void txtStart_Change();
    void txtEnd_Change();
    void txtComments_Change();
    // Redraws the six duration digits from the three duration boxes.
    void txtH_Change(int index);
    // The Save command after an edit of the row: on once the row can be saved.
    void ValidateChange(int row);
    // Empties the comment and sets the duration to zero, touching no row.
    void ClearAll();
    // Rows with unsaved edits.
    int16_t CheckChanged() const;
    // The free stretches of the shown working day as rows without a task between the entries.
    void AddFreeTime();
    // The time picker opened on the start or the end box, and its close label.
    void lblStart_Click();
    void lblEnd_Click();
    void lblExit_Click();
    // Asks before rows with unsaved edits are dropped; true when the window may close.
    bool QueryUnload() override;

    // ---- commands: toolbar, Logs, Days, Synch and Help menus ----
    void btnAdd_Click();
    // The status-line hint of the new-entry button.
    void btnAdd_MouseMove();
    // Deletes the open entry after asking.
    void btnDel_Click();
    void btnExit_Click();
    void btnDown_Click();
    // The Logs menu drops down: delete-all only while the grid has rows.
    void mnuLogs_Click();
    // A new entry: the first free slot of the day, else after the last entry.
    void mnuLogs_Add_Click();
    void mnuLogs_Save_Click();
    void mnuLogs_Del_Click();
    // Deletes every entry of the shown day after asking.
    void mnuLogs_DelAll_Click();
    void mnuLogs_FreeBusy_Click();
    void mnuDays_Click();
    // The Synch menu drops down: its entries follow the connection and the current row.
    void mnuSynch_Click();
    void mnuSynch_Item_Click();
    // Sends every saved entry of the day that the service has not accepted yet.
    void mnuSynch_Day_Click();
    void mnuHelp_Form_Click();
    void mnuHelp_video_Click();

    // ---- controls ----
    QMenuBar *mnuBar = nullptr;
    QMenu *mnuLogs = nullptr;
    QAction *mnuLogs_Add = nullptr;
    QAction *mnuLogs_Save = nullptr;
    QAction *mnuLogs_Del = nullptr;
    QAction *mnuLogs_DelAll = nullptr;
    QAction *mnuLogs_FreeBusy = nullptr;
    QAction *mnuLogs_Exit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelp_Form = nullptr;
    QAction *mnuHelp_Video = nullptr;

    QGroupBox *frEdit = nullptr;
    forms::Label *lProj = nullptr;
    forms::Label *lTask = nullptr;
    QToolButton *btnDown = nullptr;
    forms::TreeView *MyTree = nullptr;
    forms::Label *lblStart = nullptr;
    forms::Label *lblEnd = nullptr;
    QLineEdit *txtStart = nullptr;
    QLineEdit *txtEnd = nullptr;
    std::array<QLineEdit *, 3> txtH{};       // duration: hours, minutes, seconds (hidden)
    QWidget *picTimer = nullptr;             // the duration drawn with digit pictures
    std::array<QLabel *, 2> hr{};
    std::array<QLabel *, 2> mn{};
    std::array<QLabel *, 2> sc{};
    QPlainTextEdit *txtComments = nullptr;
    QWidget *picPicker = nullptr;            // the time picker's face
    clsTimePicker *m_Picker = nullptr;

    QString NewEntryName;
    bool NewEntryMode = false;
    // Set while the editor's boxes are filled by the window itself: their change handlers
    // then leave the grid alone.
    bool LoadingRow = false;
    QLineEdit *PickerBox = nullptr;          // the box the picker was opened on last
    QString PickerOldText;                   // what that box held then

protected:
    // The boxes of the editor getting the focus close the task tree.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateMenus();
    void Form_Activate();
    void CreateEditor(int editTop);
    void FitTopRows();
    // The day editor's hooks: the editor's boxes filled from a row (false when it may not
    // open), or emptied and locked.
    bool FillEditor(int row);
    void ClearEditor();
    // The day editor's hooks for the day: the rows of a day loaded and shown, a day delete, and
    // the send states taken after another window's send.
    void LoadDay(int32_t day);
    int32_t DeleteDays(bool allDays, QString *why);
    void DeleteFailed(bool allDays, int32_t error, const QString &why);
    QStringList TakeSendStates();
    // An entry of the day (or of the day before) was stored by the timers: the shown day read
    // again, keeping the edits, the selected row, the view and the open editor.
    void ShowStoredEntries(int32_t day);
    void CalcDuration();
    // The duration boxes and their pictures for a span in seconds: empty for a span that runs
    // backwards; a span that could not be counted leaves them as they are.
    void ShowDuration(std::optional<double> secs);
    // The grid shows the model's rows: all of them, or one (its cells, picture and colours).
    void ShowRows();
    void ShowRow(int row);
    // The text of the row's shown cells, from the model's row: the one place a row becomes text.
    void ShowCells(int row);
    // The rows shown after the model moved them: the current and the open row go with theirs.
    void FollowRows(const DayModel::RowMap &map);
    // The day's rows as just read: shown, the first one current.
    void ShowLoaded();
    // Sets a box's text without its change handler touching the row.
    void SetBoxQuietly(QLineEdit *box, const QString &text);
    // The row may not be changed: the service has accepted it.
    bool IsSentRow(int row) const;
    void OpenPicker(QLineEdit *box);
    // The window's own menu entries that change or delete stored rows follow the busy state of
    // the requests.
    void ApplyBusy();
    // Tells the person that a write (or, with 1033, a delete) failed, with the engine's
    // description (detail; "" gives the number alone).
    void TellWriteFailure(int32_t error, const QString &detail, int16_t what = 1032);
    // Selects the whole row, scrolls it to the top and opens it in the editor.
    void SelectRow(int row);
    // The free-time rows made again around the rows as they stand (edits stay).
    void RefreshFreeTime();
    // The day list again: every day with entries, and today.
    void RefillDays();
    // Keys on the grid: Enter opens the row, Delete deletes it after asking; the grid handles
    // the other keys (a row left with them closes the editor).
    bool GridKey(int key);

    // The shown day's rows. Shared with a send under way, which may outlive the window.
    std::shared_ptr<DayModel> m_day;

    std::array<QPixmap, 10> m_digits;       // pictures 216 to 225: the digits 0 to 9
    bool m_treeByArrow = false;             // the task tree was opened by its arrow
};
