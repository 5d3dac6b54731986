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

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QPushButton>
#include <QTimer>

using namespace modMain;

namespace {

// The strings of the questions before unsaved edits are dropped: "There are", the count, then
// what happens to them.
constexpr int16_t kThereAre = 360;
constexpr int16_t kCloseAndDrop = 361;
constexpr int16_t kSwitchAndDrop = 1712;
// The same questions about a single row.
constexpr int16_t kCloseAndDropOne = 1880;
constexpr int16_t kSwitchAndDropOne = 1882;

} // namespace

// ---- unsaved edits ------------------------------------------------------------------------

bool frmDailyExp::AskToDrop(int16_t what, int16_t whatOne)
{
    const int n = CheckChanged();
    if (n <= 0)
        return true;
    const QString question = CountedText(n, kThereAre, what, whatOne);
    return ShowMsg(question, 292) != 7;
}

bool frmDailyExp::QueryUnload()
{
    MyTree->setVisible(false);
    return AskToDrop(kCloseAndDrop, kCloseAndDropOne);
}

bool frmDailyExp::MayDropChanges()
{
    return m_dropAgreed || AskToDrop(kSwitchAndDrop, kSwitchAndDropOne);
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

void frmDailyExp::ShowNoDay()
{
    m_day.ShowNoDay();
    lstLog->SetRows(0);
    lblDay->SetCaption(QString());
    forms::SetTag(lblDay, QString());
    CloseEditor();
    btnNP[0]->setEnabled(false);
    btnNP[1]->setEnabled(false);
    // No rows, no total.
    lTotal->SetCaption(amounts::Show(0));
}

void frmDailyExp::btnNP_Click(int index)
{
    const QString shown = lblDay->Caption();
    if (shown.isEmpty())
        return;
    const QString date = modDBchr::GetNextPrevExpDate(ShortDateToDate(shown), index == 1);
    if (date.isEmpty() || date == shown || !MayDropChanges())
        return;
    FillingFields = true;
    m_dropAgreed = true;
    cmbDays->SetListIndex(FindComboText(date, cmbDays));
    const bool fromList = DaySetFromList;
    DaySetFromList = true;
    lblDay->SetCaption(date);
    DaySetFromList = fromList;
    m_dropAgreed = false;
    FillingFields = false;
}

void frmDailyExp::mnuDays_Add_Click()
{
    MyTree->setVisible(false);
    if (!MayDropChanges())
        return;
    // An accepted day comes back as the day label's caption, which loads it.
    frmCal::PickDay(this, lblDay);
}

void frmDailyExp::btnNewDate_Click()
{
    mnuDays_Add_Click();
}

void frmDailyExp::TellDeleteFailure(int32_t err, const QString &description)
{
    QString text = GetLangString(343);
    if (!description.isEmpty())
        text += QStringLiteral("\r\n") + description;
    ShowMsg(text + QStringLiteral(" (") + QString::number(err) + QStringLiteral(")"), 16);
}

void frmDailyExp::mnuDays_Del_Click()
{
    MyTree->setVisible(false);
    if (lblDay->Caption().isEmpty()) {
        ShowMsg(GetLangString(350), 0);
        return;
    }
    if (ShowMsg(GetLangString(351), 1) == 2)
        return;
    QString description;
    if (const int32_t err = m_day.DeleteDay(&description)) {
        TellDeleteFailure(err, description);
        return;
    }
    ShowNoDay();
    RefillDays();
}

void frmDailyExp::btnDelDate_Click()
{
    mnuDays_Del_Click();
}

void frmDailyExp::mnuDays_DelAll_Click()
{
    MyTree->setVisible(false);
    if (ShowMsg(GetLangString(352), 1) == 2)
        return;
    QString description;
    if (const int32_t err = m_day.DeleteAllDays(&description)) {
        TellDeleteFailure(err, description);
        return;
    }
    ShowNoDay();
    RefillDays();
}

void frmDailyExp::mnuDays_Click()
{
    mnuDays_DelAll->setEnabled(m_day.Rows() > 0);
}

// ---- the sent expenses --------------------------------------------------------------------

void frmDailyExp::DeleteSynced(int32_t dayKey)
{
    MyTree->setVisible(false);
    if (ShowMsg(GetLangString(300), 1) == 2)
        return;
    // The day is read again afterwards: edits not saved would go with it.
    if (!MayDropChanges())
        return;
    QString description;
    if (const int32_t err = m_day.DeleteSent(dayKey, &description))
        TellDeleteFailure(err, description);
    lstLog->setVisible(false);
    if (!lblDay->Caption().isEmpty())
        LoadDailyExp();
    lstLog->setVisible(true);
    CloseEditor();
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
    mnuExp_DelDaySynch->setEnabled(CalcSynch() > 0);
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
    const bool free = IsConnected && !RequestGuard::Busy();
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
    int sent = 0;
    for (int r = 0; r < m_day.Rows(); ++r) {
        if (!RowSendable(r))
            continue;
        SynchExpLog(r);
        ++sent;
    }
    if (sent == 0)
        SetStatus(330);
    else
        SetStatus(331, u' ' + QString::number(sent));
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
