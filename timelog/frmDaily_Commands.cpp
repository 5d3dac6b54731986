// The daily time-log window's commands: the toolbar buttons, the Logs, Days, Synch and Help
// menus, the previous and next day, and the keys of the grid.
#include "timelog/frmDaily.h"

#include "base/RequestGuard.h"
#include "base/modMain.h"
#include "timelog/TimelogLog.h"
#include "platform/forms/Forms.h"
#include "store/modDBchr.h"
#include "timelog/DailyRules.h"
#include "ui/frmCal.h"
#include "ui/clsTimePicker.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/Frame.h"
#include "ui/Lists.h"
#include "ui/RowLook.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

using namespace modMain;
using namespace dailyrules;

// ---- the busy state -----------------------------------------------------------------------------

void frmDaily::ApplyBusy()
{
    // The day editor has set its own commands; the menus read the state when they open.
    if (Busy()) {
        mnuLogs_DelAll->setEnabled(false);
        return;
    }
    mnuLogs_Click();
    mnuDays_Click();
    mnuSynch_Click();
}

// ---- rows -----------------------------------------------------------------------------------------

void frmDaily::SelectRow(int row)
{
    lstLog->SetRow(row);
    lstLog->SetRowSel(row);
    lstLog->SetCol(0);
    lstLog->SetColSel(lstLog->Cols() - 1);
    lstLog->SetTopRow(row);
    lstLog_Click();
}

void frmDaily::RefreshFreeTime()
{
    // Only the rows that hold no entry and no task are made again; every other row keeps its
    // edits.
    FollowRows(m_day->RefreshFreeTime());
}

void frmDaily::ReloadDay()
{
    lstLog->setVisible(false);
    LoadDailyLog();
    if (mnuLogs_FreeBusy->isChecked())
        AddFreeTime();
    lstLog->setVisible(true);
    CloseRow();
}

void frmDaily::RefillDays()
{
    ui::FillRecordedDatesCombo(cmbDays);
    const int32_t today = DateToLong(QDate::currentDate());
    if (FindComboData(today, cmbDays) < 0)
        AddDateItem(today, cmbDays);
}

int32_t frmDaily::DeleteDays(bool allDays, QString *why)
{
    return allDays ? m_day->DeleteAllDays(why) : m_day->DeleteDay(why);
}

void frmDaily::DeleteFailed(bool allDays, int32_t error, const QString &why)
{
    TellWriteFailure(error, why, 1033);
    if (allDays) {
        RefillDays();
        if (!m_day->HasDay())
            return;
        // The list chooses the shown day again (its click finds nothing to do).
        const int16_t item = FindComboText(lblDay->Caption(), cmbDays);
        if (item >= 0)
            cmbDays->SetListIndex(item);
    }
    // The grid shows what the database still holds.
    ReloadDay();
}

// ---- toolbar ---------------------------------------------------------------------------------------

void frmDaily::btnAdd_Click()
{
    MyTree->setVisible(false);
    mnuLogs_Add_Click();
}

void frmDaily::btnAdd_MouseMove()
{
    SetStatus(978);
}

void frmDaily::btnDel_Click()
{
    MyTree->setVisible(false);
    const int row = OpenRow();
    // The command stands for the entry open in the editor; an accepted entry stays, and so do
    // the rows while a request may still write into them.
    if (row < 0 || !DelWanted() || IsSentRow(row) || Busy())
        return;
    if (ShowMsg(GetLangString(1034, false), 1) == 2)
        return;
    QString why;
    const int32_t error = DeleteRow(row, &why);
    if (error != 0) {
        // The entry is still there, and the grid says so.
        TellWriteFailure(error, why, 1033);
        return;
    }
    CloseRow();
    btnDown->setEnabled(false);
    if (mnuLogs_FreeBusy->isChecked()) {
        lstLog->setVisible(false);
        RefreshFreeTime();
        lstLog->setVisible(true);
    }
}

// ---- the Logs menu ---------------------------------------------------------------------------------

void frmDaily::mnuLogs_Click()
{
    mnuLogs_DelAll->setEnabled(m_day->Rows() > 0 && !Busy());
}

void frmDaily::mnuLogs_Add_Click()
{
    MyTree->setVisible(false);
    if (!m_day->HasDay()) {
        ShowMsg(GetLangString(364, false), 16);
        return;
    }
    // The first free slot of the day, or a new row after the last entry.
    const int before = m_day->Rows();
    const DayModel::NewEntry added = m_day->AddEntry();
    if (m_day->Rows() != before)
        ShowRows();
    SelectRow(added.row);
    if (added.emptyDay) {
        // An empty day: its one free row, the working day, with the picker on its start.
        ClearAll();
        txtComments->setEnabled(true);
        NewEntryMode = true;
        txtStart->setText(SecsToHMS(WorkDayStart));
        txtEnd->setText(SecsToHMS(qMax(WorkDayStart, WorkDayEnd)));
        lblStart_Click();
    }
}

void frmDaily::mnuLogs_Save_Click()
{
    if (SaveWanted() && !Busy())
        btnSave_Click();
}

void frmDaily::mnuLogs_Del_Click()
{
    btnDel_Click();
}

void frmDaily::mnuLogs_DelAll_Click()
{
    MyTree->setVisible(false);
    if (Busy())
        return;
    if (lstLog->Row() < 0 || !m_day->HasDay()) {
        ShowMsg(GetLangString(350, false), 16, QStringLiteral("Nothing selected!"));
        return;
    }
    if (ShowMsg(GetLangString(366, false), 49) == 2)
        return;
    QString why;
    if (const int32_t error = m_day->DeleteDay(&why)) {
        DeleteFailed(false, error, why);
        return;
    }
    lstLog->SetRows(0);
    CloseRow();
    if (mnuLogs_FreeBusy->isChecked())
        AddFreeTime();
}

void frmDaily::mnuLogs_FreeBusy_Click()
{
    MyTree->setVisible(false);
    if (!m_day->HasDay())
        return;
    if (mnuLogs_FreeBusy->isChecked()) {
        AddFreeTime();
        return;
    }
    // Reading the day again drops the rows edited and not saved: No leaves everything as it
    // was, free time shown.
    if (!MayDropEdits(false)) {
        mnuLogs_FreeBusy->setChecked(true);
        return;
    }
    lstLog->setVisible(false);
    LoadDailyLog();
    lstLog->setVisible(true);
    CloseRow();
}

// ---- the Days menu ---------------------------------------------------------------------------------

void frmDaily::mnuDays_Click()
{
    mnuDays_DelAll->setEnabled(m_day->Rows() > 0 && !Busy());
}

// ---- the Synch menu --------------------------------------------------------------------------------

void frmDaily::mnuSynch_Click()
{
    const bool free = IsConnected && !Busy();
    const int row = lstLog->Row();
    mnuSynch_Item->setEnabled(free && m_day->IsRow(row) && m_day->At(row).id && !m_day->At(row).IsSent());
    mnuSynch_Day->setEnabled(free);
}

void frmDaily::mnuSynch_Item_Click()
{
    const int row = lstLog->Row();
    if (!m_day->IsRow(row) || Busy())
        return;
    // What goes out is what is stored: an entry with unsaved edits is saved first.
    if (m_day->At(row).HasUnsavedEdits()) {
        ShowMsg(GetLangString(1031, false), 48);
        return;
    }
    SynchTimeLog(row);
}

void frmDaily::mnuSynch_Day_Click()
{
    // One command for the whole day: no other request starts in between.
    const RequestGuard command(RequestGuard::Command);
    if (!command)
        return;
    // The window may go while a request waits (the program ends): the rows stay with the send.
    const std::shared_ptr<DayModel> day = m_day;
    QPointer<frmDaily> alive(this);
    ui::DaySendCount count;
    {
        const Hold hold = HoldWhileSending();
        count = day->SendDay([](int16_t id, const QString &suffix) { SetStatus(id, suffix); },
                             [&alive] { return !alive.isNull(); });
    }
    if (!alive)
        return;
    // Each row told its outcome as it went; what stays is the whole day's.
    SetStatusText(ui::DaySendText(1987, count));
}

// ---- the Help menu ---------------------------------------------------------------------------------

void frmDaily::mnuHelp_Form_Click()
{
    ui::TheFrame()->ShowHelp(ui::WindowId::DailyLog);
}

void frmDaily::mnuHelp_video_Click()
{
    ui::TheFrame()->PlayHelpVideo(QStringLiteral("hlp_RecordTime.swf"));
}

// ---- keys of the grid ------------------------------------------------------------------------------

bool frmDaily::GridKey(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (lstLog->Row() >= 0)
            lstLog_Click();
        return true;
    }
    if (key == Qt::Key_Delete) {
        const int row = lstLog->Row();
        if (row < 0)
            return true;
        if (OpenRow() != row)
            lstLog_Click();
        btnDel_Click();
        return true;
    }
    // The grid handles the others; a key that moves the current row closes the editor
    // (the day editor watches the grid).
    return false;
}
