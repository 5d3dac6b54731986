#include "ui/DayEditor.h"

#include "base/RequestGuard.h"
#include "base/modMain.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/Tag.h"
#include "ui/EditorRow.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/frmCal.h"

#include <QAction>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

using namespace modMain;

namespace ui {

struct DayEditor::Hold::State {
    QPointer<QWidget> window;
    int holds = 0;
    // The last hold let go: a day that waited for it is shown (empty once the editor is gone).
    std::function<void()> released;
};

namespace {

// The open day editors, and the holds the frame took on them while rows were sent elsewhere.
std::vector<DayEditor *> &OpenEditors()
{
    static std::vector<DayEditor *> editors;
    return editors;
}

std::vector<std::unique_ptr<DayEditor::Hold>> &FrameHolds()
{
    static std::vector<std::unique_ptr<DayEditor::Hold>> holds;
    return holds;
}

} // namespace

// ---- the busy guard ---------------------------------------------------------------------------

DayEditor::Hold::Hold(std::shared_ptr<State> state) : m_state(std::move(state))
{
    if (m_state->holds++ == 0 && m_state->window)
        m_state->window->setEnabled(false);
}

DayEditor::Hold::~Hold()
{
    if (--m_state->holds == 0 && m_state->window) {
        m_state->window->setEnabled(true);
        if (m_state->released)
            m_state->released();
    }
}

DayEditor::Hold DayEditor::HoldWhileSending() const
{
    return Hold(m_hold);
}

bool DayEditor::Held() const
{
    return Busy() || m_hold->holds > 0;
}

bool DayEditor::Busy() const
{
    // A hold only takes the input away while a request is under way: the request's own guard
    // says that it is.
    return RequestGuard::Busy();
}

void DayEditor::HoldEditors(bool hold)
{
    // The holds the frame took are its own: a window opened meanwhile is never let go of a hold
    // it was not given.
    std::vector<std::unique_ptr<Hold>> &holds = FrameHolds();
    if (!hold) {
        holds.clear();
        return;
    }
    for (DayEditor *editor : OpenEditors())
        holds.push_back(std::unique_ptr<Hold>(new Hold(editor->m_hold)));
}

void DayEditor::ForEachOpenEditor(const std::function<void(DayEditor &)> &act)
{
    // A copy: an editor may tell the person something, and a window may go meanwhile.
    const std::vector<DayEditor *> editors = OpenEditors();
    for (DayEditor *editor : editors)
        if (std::find(OpenEditors().begin(), OpenEditors().end(), editor) != OpenEditors().end())
            act(*editor);
}

void DayEditor::RefreshEditors()
{
    ForEachOpenEditor([](DayEditor &editor) { editor.ShowStoredSendStates(); });
}

void DayEditor::ShowStoredEntries(int32_t day)
{
    ForEachOpenEditor([day](DayEditor &editor) {
        if (editor.m_hooks.storedElsewhere)
            editor.m_hooks.storedElsewhere(day);
    });
}

// ---- set-up -------------------------------------------------------------------------------------

DayEditor::DayEditor() : m_hold(std::make_shared<Hold::State>()) {}

DayEditor::~DayEditor()
{
    // A hold may outlive the editor (a request still waits as the window goes).
    m_hold->released = nullptr;
    std::vector<DayEditor *> &editors = OpenEditors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

void DayEditor::AttachDay(QWidget *window, DayHooks hooks, DayTexts texts, QAction *saveEntry, QAction *delEntry)
{
    m_window = window;
    m_hold->window = window;
    m_hold->released = [this] { ShowWaitingDay(); };
    m_hooks = std::move(hooks);
    m_texts = texts;
    m_saveEntry = saveEntry;
    m_delEntry = delEntry;
    OpenEditors().push_back(this);

    // A row left by a key or a press closes the editor, so that no edit reaches a row it does
    // not show; a click opens the row it lands on.
    QObject::connect(lstLog, &forms::FlexGrid::Click, window, [this] { OpenInEditor(); });
    CloseEditorWhenRowLeft(lstLog, [this] { return m_openRow; }, [this] { CloseRow(); });
    // The day's controls.
    QObject::connect(cmbDays, &forms::ComboBox::Click, window, [this] { DayListClicked(); });
    QObject::connect(lblDay, &forms::Label::Change, window, [this] { DayLabelChanged(); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(btnNP[size_t(i)], &QPushButton::clicked, window, [this, i] { StepDay(i); });
    QObject::connect(btnNewDate, &QPushButton::clicked, window, [this] { PickNewDay(); });
    QObject::connect(btnDelDate, &QPushButton::clicked, window, [this] { DeleteShownDay(); });
    QObject::connect(mnuDays_Add, &QAction::triggered, window, [this] { PickNewDay(); });
    QObject::connect(mnuDays_Del, &QAction::triggered, window, [this] { DeleteShownDay(); });
    QObject::connect(mnuDays_DelAll, &QAction::triggered, window, [this] { DeleteEveryDay(); });
    // Another window's request (a bulk upload, a download) keeps the stored rows as they are until
    // it is over, as this window's own sends do; a day that waited for it is shown then.
    QObject::connect(RequestGuard::Notifier(), &RequestBusy::BusyChanged, window, [this](bool busy) {
        ApplyBusy();
        if (!busy)
            ShowWaitingDay();
    });
}

// ---- the open row -------------------------------------------------------------------------------

bool DayEditor::OpenInEditor(int row)
{
    if (row == -2)
        row = lstLog->Row();
    if (row < 0 || !m_hooks.openRow(row))
        return false;
    m_openRow = row;
    return true;
}

void DayEditor::OpenSavedRow(int row)
{
    // The editor shows no row until the saved one opens: a row that may not open leaves it closed.
    CloseRow();
    if (row < 0 || row >= lstLog->Rows())
        return;
    lstLog->SetRow(row);
    if (!lstLog->RowIsVisible(row))
        lstLog->SetTopRow(row);
    // Nothing of it is unsaved: Save waits for the next edit.
    if (OpenInEditor(row))
        SetSaveWanted(false);
}

void DayEditor::CloseRow()
{
    m_hooks.clearEditor();
    SetSaveWanted(false);
    SetDelWanted(false);
    m_openRow = -1;
}

void DayEditor::SetSaveWanted(bool on)
{
    m_saveWanted = on;
    ApplyCommands();
}

void DayEditor::SetDelWanted(bool on)
{
    m_delWanted = on;
    ApplyCommands();
}

void DayEditor::ApplyCommands()
{
    const bool busy = Busy();
    if (btnSave)
        btnSave->setEnabled(m_saveWanted && !busy);
    if (m_saveEntry)
        m_saveEntry->setEnabled(m_saveWanted && !busy);
    if (btnDel)
        btnDel->setEnabled(m_delWanted && !busy);
    if (m_delEntry)
        m_delEntry->setEnabled(m_delWanted && !busy);
}

void DayEditor::ApplyBusy()
{
    // Save and Delete come back as the editor left them; the menus read the state when they
    // open.
    ApplyCommands();
    const bool busy = Busy();
    btnDelDate->setEnabled(!busy);
    mnuDays_Del->setEnabled(!busy);
    if (busy)
        for (QAction *a : {mnuDays_DelAll, mnuSynch_Item, mnuSynch_Day})
            a->setEnabled(false);
    if (m_hooks.busyChanged)
        m_hooks.busyChanged();
}

// ---- the days -----------------------------------------------------------------------------------

bool DayEditor::MayDropEdits(bool closing)
{
    if (!closing && m_dropAgreed)
        return true;
    const int n = m_hooks.unsavedRows();
    if (n <= 0)
        return true;
    const QString text = closing ? CountedText(n, m_texts.thereAre, m_texts.closeDrop, m_texts.closeDropOne)
                                 : CountedText(n, m_texts.thereAre, m_texts.switchDrop, m_texts.switchDropOne);
    return ShowMsg(text, 292) != 7;
}

void DayEditor::DayListClicked()
{
    m_hooks.closePopups();
    if (cmbDays->Text() == lblDay->Caption())
        return;
    // Another day is not read while a request may still write into the rows shown; the list
    // goes back on the day shown. A window that shows no day yet (opened while the request
    // waits) keeps the day chosen in its list and shows it once the request is over.
    if (Held()) {
        if (!m_hooks.hasDay()) {
            m_dayWaits = true;
            return;
        }
        cmbDays->SetListIndex(FindComboText(lblDay->Caption(), cmbDays));
        return;
    }
    // Another day drops the rows edited and not saved: the person decides; No puts the list back
    // on the day shown (whose click then finds nothing to do).
    if (!MayDropEdits(false)) {
        cmbDays->SetListIndex(FindComboText(lblDay->Caption(), cmbDays));
        return;
    }
    ShowListedDay();
}

void DayEditor::ShowListedDay()
{
    lstLog->setVisible(false);
    {
        QScopedValueRollback<bool> fromList(DaySetFromList, true);
        lblDay->SetCaption(cmbDays->Text());
    }
    lstLog->setVisible(true);
    if (m_hooks.dayChosen)
        m_hooks.dayChosen();
}

void DayEditor::ShowWaitingDay()
{
    if (!m_dayWaits)
        return;
    // After the turn that let the request go: its guard is still being given up, and reading the
    // day may ask the person something.
    QTimer::singleShot(0, m_window, [this] {
        if (!m_dayWaits || Held())
            return;
        m_dayWaits = false;
        // Nothing else showed a day meanwhile, and the list still names one.
        if (m_hooks.hasDay() || cmbDays->ListIndex() < 0 || cmbDays->Text() == lblDay->Caption())
            return;
        ShowListedDay();
    });
}

void DayEditor::StepDay(int index)
{
    m_hooks.closePopups();
    if (!m_hooks.hasDay() || Held())
        return;
    const QDate shown = ShortDateToDate(lblDay->Caption());
    if (!shown.isValid())
        return;
    const QString day = m_hooks.nextPrevDay(shown, index == 1);
    if (day.isEmpty() || ShortDateToDate(day) == shown)
        return;
    if (!MayDropEdits(false))
        return;
    QScopedValueRollback<bool> agreed(m_dropAgreed, true);
    const int16_t item = FindComboText(day, cmbDays);
    if (item >= 0)
        cmbDays->SetListIndex(item);
    QScopedValueRollback<bool> fromList(DaySetFromList, true);
    lblDay->SetCaption(day);
}

void DayEditor::PickNewDay()
{
    m_hooks.closePopups();
    // The day chosen in the calendar replaces the rows shown.
    if (Held() || !MayDropEdits(false))
        return;
    QScopedValueRollback<bool> agreed(m_dropAgreed, true);
    frmCal::PickDay(m_window, lblDay, m_hooks.dayHasRows);
}

void DayEditor::DayLabelChanged()
{
    const QString caption = lblDay->Caption();
    if (caption.isEmpty()) {
        if (m_quietLabel)
            return;
        // An empty label shows no day: no rows, nothing in the editor.
        m_hooks.showNoDay();
        lstLog->SetRows(0);
        forms::SetTag(lblDay, QString());
        CloseRow();
        return;
    }
    // The day list's own key when the day comes from it: no reading of the date text back.
    const bool fromList = DaySetFromList;
    DaySetFromList = false;
    int32_t day = 0;
    const int index = cmbDays->ListIndex();
    if (fromList && index >= 0 && cmbDays->List(index) == caption) {
        day = cmbDays->ItemData(index);
    } else {
        const QDate date = ShortDateToDate(caption);
        if (!date.isValid())
            return;
        day = DateToLong(date);
    }
    if (!fromList) {
        // A day from the calendar joins the list once; its click finds caption and list equal.
        const int16_t listed = FindComboData(day, cmbDays);
        cmbDays->SetListIndex(listed >= 0 ? listed : AddDateItem(day, cmbDays));
    }
    CloseRow();
    forms::SetTag(lblDay, QString::number(day));
    lstLog->setVisible(false);
    m_hooks.loadDay(day);
    lstLog->setVisible(true);
    btnNP[0]->setEnabled(true);
    btnNP[1]->setEnabled(true);
}

void DayEditor::ShowNoDay()
{
    m_hooks.showNoDay();
    lstLog->SetRows(0);
    {
        // Emptying the label shows no day: its change handler has nothing to load.
        QScopedValueRollback<bool> quiet(m_quietLabel, true);
        lblDay->SetCaption(QString());
    }
    forms::SetTag(lblDay, QString());
    CloseRow();
    btnNP[0]->setEnabled(false);
    btnNP[1]->setEnabled(false);
}

void DayEditor::DeleteShownDay()
{
    m_hooks.closePopups();
    // The rows may be the ones a request is sending.
    if (Busy())
        return;
    if (!m_hooks.hasDay()) {
        ShowMsg(GetLangString(350, false), m_texts.noDayIcon);
        return;
    }
    if (ShowMsg(GetLangString(351, false), 1) == 2)
        return;
    DeleteDays(false);
}

void DayEditor::DeleteEveryDay()
{
    m_hooks.closePopups();
    if (Busy())
        return;
    if (ShowMsg(GetLangString(352, false), m_texts.deleteAllIcon) == 2)
        return;
    DeleteDays(true);
}

void DayEditor::DeleteDays(bool allDays)
{
    QString why;
    if (const int32_t error = m_hooks.deleteDays(allDays, &why)) {
        m_hooks.deleteFailed(allDays, error, why);
        return;
    }
    ShowNoDay();
    m_hooks.refillDays();
}

// ---- after another window's send -------------------------------------------------------------------

void DayEditor::ShowStoredSendStates()
{
    if (!m_hooks.hasDay())
        return;
    lstLog->setVisible(false);
    const QStringList dropped = m_hooks.takeSendStates();
    lstLog->setVisible(true);
    // The rows were read again and the first one is current: the editor shows none, so that
    // nothing typed reaches another row than the one shown.
    CloseRow();
    TellEditsDropped(dropped);
}

void DayEditor::TellEditsDropped(const QStringList &rows)
{
    if (rows.isEmpty())
        return;
    ShowMsg(GetLangString(m_texts.droppedBySend) + QStringLiteral("\r\n\r\n") + rows.join(QStringLiteral("\r\n")), 48);
}

} // namespace ui
