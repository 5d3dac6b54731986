// The daily expenses window's commands: closing, the day buttons and the day calendar, the
// deletes of a day, of every day and of the sent expenses, sending one expense or the day, the
// help page, and what the window does when it becomes active.
#include "expenses/frmDailyExp.h"

#include "base/RequestGuard.h"
#include "base/modMain.h"
#include "expenses/ExpenseRules.h"
#include "platform/forms/Tag.h"
#include "store/modDBchr.h"
#include "ui/frmCal.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/Frame.h"
#include "ui/Lists.h"
#include "ui/RowLook.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QPushButton>
#include <QTimer>

using namespace modMain;

// ---- unsaved edits ------------------------------------------------------------------------

bool frmDailyExp::QueryUnload()
{
    MyTree->setVisible(false);
    return MayDropEdits(true);
}

void frmDailyExp::btnExit_Click()
{
    CloseAfterAsking(&frmDailyExp::Unload);
}

// ---- the days -----------------------------------------------------------------------------

void frmDailyExp::RefillDays()
{
    ui::FillExpDatesCombo(cmbDays);
    const int32_t today = DateToLong(QDate::currentDate());
    if (!modDBchr::DayHasRecords(today, QStringLiteral("tblDailyExp")) && FindComboData(today, cmbDays) < 0)
        AddDateItem(today, cmbDays);
}

void frmDailyExp::TellDeleteFailure(int32_t err, const QString &description)
{
    QString text = GetLangString(343);
    if (!description.isEmpty())
        text += QStringLiteral("\r\n") + description;
    ShowMsg(text + QStringLiteral(" (") + QString::number(err) + QStringLiteral(")"), 16);
}

void frmDailyExp::ApplyBusy()
{
    // The day editor has set its own commands; the menus read the state when they open.
    if (Busy()) {
        mnuExp_DelDaySynch->setEnabled(false);
        mnuExp_DelAllSynch->setEnabled(false);
        return;
    }
    mnuExp_Click();
    mnuDays_Click();
    mnuSynch_Click();
}

void frmDailyExp::mnuDays_Click()
{
    mnuDays_DelAll->setEnabled(m_day.Rows() > 0 && !Busy());
}

// ---- the sent expenses --------------------------------------------------------------------

void frmDailyExp::DeleteSynced(int32_t dayKey)
{
    MyTree->setVisible(false);
    // The rows may be the ones a request is sending.
    if (Busy())
        return;
    if (ShowMsg(GetLangString(300), 1) == 2)
        return;
    // The day is read again afterwards: edits not saved would go with it.
    if (!MayDropEdits(false))
        return;
    QString description;
    if (const int32_t err = m_day.DeleteSent(dayKey, &description))
        TellDeleteFailure(err, description);
    lstLog->setVisible(false);
    if (!lblDay->Caption().isEmpty())
        LoadDailyExp();
    lstLog->setVisible(true);
    CloseRow();
    ui::FillPayeeCombo(cmbPayee);
    if (m_day.Rows() == 0)
        lTotal->SetCaption(amounts::Show(0));
    else
        UpdateTotals();
}

void frmDailyExp::mnuExp_DelAllSynch_Click()
{
    DeleteSynced(-1);
}

void frmDailyExp::mnuExp_DelDaySynch_Click()
{
    const int index = cmbDays->ListIndex();
    if (index < 0)
        return;
    DeleteSynced(cmbDays->ItemData(index));
}

void frmDailyExp::mnuExp_Click()
{
    mnuExp_DelDaySynch->setEnabled(CalcSynch() > 0 && !Busy());
    mnuExp_DelAllSynch->setEnabled(!Busy());
}

void frmDailyExp::mnuExp_Add_Click()
{
    AddNewExp();
}

// ---- sending --------------------------------------------------------------------------------

bool frmDailyExp::RowSendable(int row) const
{
    return m_day.Sendable(row);
}

void frmDailyExp::mnuSynch_Click()
{
    const bool free = IsConnected && !Busy();
    mnuSynch_Item->setEnabled(free && RowSendable(lstLog->Row()));
    mnuSynch_Day->setEnabled(free);
}

void frmDailyExp::mnuSynch_Item_Click()
{
    MyTree->setVisible(false);
    const int row = lstLog->Row();
    if (RowSendable(row))
        SynchExpLog(row);
}

void frmDailyExp::mnuSynch_Day_Click()
{
    MyTree->setVisible(false);
    ui::DaySendCount count;
    for (int r = 0; r < m_day.Rows(); ++r) {
        // Left out: they would go as stored, not as shown.
        if (m_day.WaitsForSave(r))
            ++count.unsaved;
        if (!RowSendable(r))
            continue;
        using Sent = ExpenseDayModel::SendResult;
        const Sent sent = SynchExpLog(r);
        switch (sent.kind) {
        case Sent::Answered:
        case Sent::StateNotStored:
            count.Went(sent.state);
            break;
        case Sent::AmountUnread:
            ++count.unread;
            break;
        case Sent::NotStored:
            // A row that could not be read; a row the window could not send (it is held)
            // went nowhere and is no failure of its own.
            if (isEnabled())
                ++count.unread;
            break;
        case Sent::AlreadyAccepted:
            break;
        }
    }
    SetStatusText(ui::DaySendText(331, count));
}

// ---- help and activation -------------------------------------------------------------------

void frmDailyExp::mnuHelp_Form_Click()
{
    ui::TheFrame()->ShowHelp(ui::WindowId::Expenses);
}

void frmDailyExp::Form_Activate()
{
    if (ui::Frame *main = ui::LoadedFrame())
        main->MarkToolbarEntry(2);
    if (m_day.Rows() > 0)
        SetColorsAndPics(-1);
}
