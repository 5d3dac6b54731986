#pragma once
// The daily expenses window: a child window of the main window that lists one day's expenses
// of the person in its grid, shows their total, and edits, stores and sends one expense at a
// time in the editor strip below the grid.
//
// The day's rows live in an ExpenseDayModel; the grid lstLog shows them, one row per expense
// (every cell a text, columns below), and the editor strip hands each edit to the model, which
// saves, deletes and sends them. The window's rules live in expenses/ExpenseRules.h.
#include "expenses/ExpenseDayModel.h"
#include "ui/ChildWindow.h"
#include "ui/DayEditor.h"
#include "ui/FormInstance.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/TreeView.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class clsTimePicker;

class frmDailyExp : public ChildWindow, public ui::DayEditor, public FormInstance<frmDailyExp, modMain::fiDailyExp> {
    Q_OBJECT
public:
    // The window's load: controls, captions, lists, the day list and the latest day shown.
    frmDailyExp();
    // The window's unload.
    ~frmDailyExp() override;

    // Columns of lstLog: the shown ones. The model holds every field of a row; columns 1 and 2
    // stay as empty placeholders of no width, so that the shown columns keep their places (the
    // window map and the scripts name cells by them).
    enum ExpColumn : int {
        colPic = 0,       // send-state picture ("PLUS" for a row without category)
        colExpName = 3,   // category name
        colPayee = 4,     // payee; the prompt text in a new row
        colAmount = 5,    // amount in the locale's number form
        colCount = 6
    };

    // The shown day's rows, as the grid shows them.
    const ExpenseDayModel &Day() const { return m_day; }

    // ---- controls (names as the window's designer gave them) ----------------------------
    forms::ComboBox *cmbExpCat = nullptr;     // item data cExpID
    QLineEdit *txtPayee = nullptr;
    forms::ComboBox *cmbPayee = nullptr;      // payees used before; lies under txtPayee
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtCodeID = nullptr;
    QPlainTextEdit *txtComments = nullptr;
    forms::Label *lProj = nullptr;
    forms::Label *lTask = nullptr;
    QToolButton *btnDown = nullptr;           // drops the task tree down
    forms::TreeView *MyTree = nullptr;        // projects and tasks that take expenses
    forms::Label *lTime = nullptr;            // time of the expense
    QWidget *picPicker = nullptr;             // the time picker's face
    clsTimePicker *m_TimePicker = nullptr;    // the picker, writing into lTime
    forms::Label *imgCalc = nullptr;          // opens the calculator on the amount
    forms::Label *lTotal = nullptr;           // the day's total
    std::array<forms::Label *, 2> lbl{};      // day prompt, day list heading
    std::array<forms::Label *, 3> lblHead{};  // headings of the amount, payee, category columns
    forms::Label *lblTime = nullptr;
    forms::Label *lblProj = nullptr;
    forms::Label *lblAmount = nullptr;
    forms::Label *lblExp = nullptr;
    forms::Label *AFLabel1 = nullptr;         // memo
    forms::Label *AFLabel2 = nullptr;         // payee
    forms::Label *AFLabel3 = nullptr;         // receipt code
    forms::Label *AFLabel4 = nullptr;         // total

    QMenuBar *mnuBar = nullptr;
    QMenu *mnuExp = nullptr;
    QAction *mnuExp_Add = nullptr;
    QAction *mnuExp_Save = nullptr;
    QAction *mnuExp_Del = nullptr;
    QAction *mnuExp_DelDaySynch = nullptr;
    QAction *mnuExp_DelAllSynch = nullptr;
    QAction *mnuExp_Exit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelp_Form = nullptr;

    // ---- window state ---------------------------------------------------------------------
    QString PayeePrompt;          // string 320: the payee a new row starts with
    bool FillingFields = false;   // the program fills the editor: the change handlers keep still
    bool NewEntryMode = false;    // the editor holds a new expense without id

    // ---- the day ----------------------------------------------------------------------------
    // Reads the shown day again and shows its rows, their edits dropped, the editor cleared and
    // locked; 0, or the error number (the rows read before a failure stay). With no day shown it
    // fails and the window stays as it is.
    int32_t LoadDailyExp();
    // Picture and colours of one row, or of every row for -1; the current row stays.
    void SetColorsAndPics(int row);
    // Every caption in the current language (lblDay keeps its date), the menus, PayeePrompt.
    void ApplyLang();
    // The number of rows with unsaved edits.
    int CheckChanged() const;
    // Asks, when rows hold unsaved edits, whether the window may close and drop them; true
    // when it may (also what the program's end asks).
    bool QueryUnload() override;

    // ---- the records --------------------------------------------------------------------------
    // Appends a new expense row for the shown day and opens it in the editor.
    void AddNewExp();
    // True (after telling the person what is missing or wrong) when the editor may not be
    // saved.
    bool CheckFields();
    // Store row row: as a new expense while it has no id, else its edits over the stored one;
    // 0 or the engine's error number, which the person has been told (the row keeps its edits).
    int32_t AddDaily(int row);
    int32_t UpdateDaily(int row);
    // Deletes the current row (and its stored expense with its comment); 0 or the error
    // number, told to the person (the row then stays).
    int32_t DeleteDaily();
    // The same for any row.
    int32_t DeleteRow(int row);
    // Enables or disables the editor (a sent row is read-only).
    void SetEnable(bool on);
    // lTotal = the sum of the shown amounts (zero for a day without rows).
    void UpdateTotals();
    // Selects the category whose id is id and returns its name; "" (selection unchanged)
    // when the list has no such category.
    QString GetCatName(const QString &id);
    // Empties the editor.
    void ClearAll();

    // ---- the upload ---------------------------------------------------------------------------
    // Sends the stored expense of row row to the service and keeps the outcome as its send
    // state, in the database and in the row. A row without id, or one the service has already
    // accepted, is not sent. What became of it.
    ExpenseDayModel::SendResult SynchExpLog(int row);
    // The number of rows the service has accepted.
    int CalcSynch() const;

    // ---- event handlers -------------------------------------------------------------------
    void txtPayee_Change();
    void lstLog_Click();
    void cmbExpCat_Click();
    void cmbPayee_Click();
    void txtAmount_Change();
    void txtAmount_LostFocus();
    void txtCodeID_Change();
    void txtComments_Change();
    void lTime_Change();
    void btnDown_Click();
    void MyTree_NodeClick(forms::Node *node);
    void txtAmount_DblClick();
    void imgCalc_Click();
    void txtComments_GotFocus();
    void lTime_Click();
    void lblExit_Click();
    void lProj_Click();
    void btnAdd_Click();
    void btnSave_Click();
    void btnDel_Click();
    void btnExit_Click();
    void Form_Activate();
    void mnuExp_Click();
    void mnuExp_Add_Click();
    void mnuExp_DelDaySynch_Click();
    void mnuExp_DelAllSynch_Click();
    void mnuDays_Click();
    void mnuSynch_Click();
    void mnuSynch_Item_Click();
    void mnuSynch_Day_Click();
    void mnuHelp_Form_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateMenus();
    // The day editor's hooks: row row shown in the editor's fields (enabled unless the service
    // has accepted it), or the fields emptied and locked, the tree and the picker closed.
    bool FillEditor(int row);
    void ClearEditor();
    // The day editor's hooks for the day: the rows of a day loaded and shown, and the send
    // states taken after another window's send.
    void LoadDay(int32_t day);
    QStringList TakeSendStates();
    // The window's own menu entries follow the busy state of the requests.
    void ApplyBusy();
    // The save of the open row: the field checks, the insert or update, then (with andSend,
    // when automatic sending is on and the connection up) its upload and the total; the day
    // reloaded and the editor cleared. False when nothing was written.
    bool SaveOpenRow(bool andSend);
    // The editor's Save command and its menu entry follow one another (the day editor keeps
    // them off while a request is under way).
    void EnableSave(bool on);
    // The grid shows the model's rows: every row as just read (the first one current) with the
    // day's total, or the cells of one row (its picture and colours stay until SetColorsAndPics):
    // ShowCells is the one place a row becomes text.
    void ShowLoaded();
    void ShowCells(int row);
    // Writes the row as it stands and shows it; 0 or the error number, told to the person.
    int32_t WriteRow(int row);
    // The request of a send, while the window takes no input.
    QString SendLocked(const modHttp::ServiceRequest &request);
    // What the field checks find missing or wrong in the row as the model holds it ("" for
    // nothing).
    QString RowProblems(int row) const;
    // The person is told that the row could not be written (message id and the engine's text).
    void TellWriteFailure(int16_t id, int32_t err, const QString &description);
    // A typed key of the amount box: false when it is dropped or put in as another character.
    bool txtAmount_KeyPress(QKeyEvent *key);
    // The person changed the amount box's text: what came in otherwise than as typed keys
    // (pasted, dropped, committed by an input method) is put in as those keys would put it.
    void txtAmount_Edited();
    // The day list again: the days with expenses, and today.
    void RefillDays();
    // Deletes the sent expenses of one day (-1 every day) after asking, and shows the day again.
    void DeleteSynced(int32_t dayKey);
    // A row may be sent: saved, without unsaved edits, not accepted yet.
    bool RowSendable(int row) const;
    void TellDeleteFailure(int32_t err, const QString &description);

    // The shown day's rows.
    ExpenseDayModel m_day{[this](const modHttp::ServiceRequest &request) { return SendLocked(request); }};
    bool m_amountCheck = false;   // the amount box's check is showing its message
    QString m_amountText;         // the amount box's text before the person's change
};
