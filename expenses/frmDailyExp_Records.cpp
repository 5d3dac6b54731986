// The daily expenses window's records: a new row, the field checks, storing, updating and
// deleting a row with its comment, the editor's lock, the day's total, and the editor fields
// that write into the selected row.
#include "expenses/frmDailyExp.h"

#include "base/RequestGuard.h"
#include "base/modMain.h"
#include "expenses/ExpenseRules.h"
#include "expenses/ExpensesLog.h"
#include "store/modDBchr.h"
#include "expenses/frmCalc.h"
#include "ui/clsTimePicker.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/Frame.h"
#include "ui/Lists.h"
#include "ui/WholeNames.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QToolButton>

using namespace modMain;

// ---- the records -------------------------------------------------------------------------

void frmDailyExp::AddNewExp()
{
    MyTree->setVisible(false);
    if (lblDay->Caption().isEmpty()) {
        ShowMsg(GetLangString(365), 16);
        return;
    }
    SetEnable(true);
    NewEntryMode = true;
    // The time a new row starts with, to the minute.
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    // The day's new row nothing was typed into yet, if it has one: never a second empty row.
    const int before = m_day.Rows();
    const int row = m_day.NewRow(PayeePrompt, TimeStrToSecs(now + QStringLiteral(":00")).value_or(0));
    if (m_day.Rows() != before)
        lstLog->AddItem(QString());
    lstLog->SetRow(row);
    SetColorsAndPics(-1);
    if (lstLog->Rows() >= 4)
        lstLog->SetTopRow(lstLog->Rows() - 4);
    ClearAll();
    ShowCells(row);
    // The time a new row starts with is no edit of the person's: the row stays unedited.
    const bool filling = FillingFields;
    FillingFields = true;
    lTime->SetCaption(now);
    FillingFields = filling;
    SetColorsAndPics(row);
    lstLog_Click();
}

bool frmDailyExp::CheckFields()
{
    expenserules::ExpenseFields f;
    f.payee = txtPayee->text();
    f.project = lProj->Caption();
    f.categoryIndex = cmbExpCat->ListIndex();
    // The amount as the open row read it when it was typed into the box (the box hands every
    // change to the row). Without an open row there is nothing to save.
    if (!m_day.IsRow(OpenRow()))
        return true;
    const ExpenseDayModel::Row &open = m_day.At(OpenRow());
    f.amount = open.reading;
    // A stored amount the opening could not read stays no amount until it is corrected: saved
    // as it stands it would be read in this run's number form, which may not be the one it
    // was written in.
    f.amountUnread = m_day.AmountUnread(OpenRow(), open.amount);
    const QString problems = expenserules::FieldProblems(f, PayeePrompt);
    if (problems.isEmpty())
        return false;
    ShowMsg(expenserules::FieldProblemsMessage(problems), 0);
    return true;
}

QString frmDailyExp::RowProblems(int row) const
{
    if (!m_day.IsRow(row))
        return QString();
    const ExpenseDayModel::Row &r = m_day.At(row);
    expenserules::ExpenseFields f;
    f.payee = r.payee;
    // A task is chosen once the row holds it with its project, whatever names it shows.
    f.project = r.taskId && r.projId ? rowtypes::IdText(*r.projId) : QString();
    f.categoryIndex = r.catId ? 0 : -1;
    f.amount = r.reading;
    f.amountUnread = m_day.AmountUnread(row, r.amount);
    return expenserules::FieldProblems(f, PayeePrompt);
}

void frmDailyExp::TellWriteFailure(int16_t id, int32_t err, const QString &description)
{
    ShowMsg(StoreFailureText(id, err, description), 16);
}

int32_t frmDailyExp::WriteRow(int row)
{
    if (!m_day.IsRow(row))
        return modDBchr::ErrExpenseMissing;
    QString description;
    if (const int32_t err = m_day.Write(row, &description)) {
        // A new row that is no expense yet is told as the field checks tell it, in the
        // person's language.
        const QString problems = err == ExpenseDayModel::ErrIncomplete ? RowProblems(row) : QString();
        if (!problems.isEmpty())
            ShowMsg(expenserules::FieldProblemsMessage(problems), 0);
        else
            TellWriteFailure(342, err, description);
        return err;
    }
    ShowCells(row);
    SetColorsAndPics(row);
    return 0;
}

int32_t frmDailyExp::AddDaily(int row)
{
    return WriteRow(row);
}

int32_t frmDailyExp::UpdateDaily(int row)
{
    return WriteRow(row);
}

int32_t frmDailyExp::DeleteDaily()
{
    return DeleteRow(lstLog->Row());
}

int32_t frmDailyExp::DeleteRow(int r)
{
    if (r < 0)
        return 0;
    QString description;
    if (const int32_t err = m_day.Delete(r, &description)) {
        TellWriteFailure(343, err, description);
        return err;
    }
    lstLog->RemoveItem(r);
    // The grid is never left empty: a new row takes the place of the last one.
    if (m_day.Rows() == 0)
        AddNewExp();
    UpdateTotals();
    return 0;
}

bool frmDailyExp::SaveOpenRow(bool andSend)
{
    // The row the editor shows and its fields are saved, whatever row the grid highlights; with
    // no row in the editor there is nothing to save.
    const int row = OpenRow();
    if (!m_day.IsRow(row))
        return false;
    if (CheckFields())
        return false;
    MyTree->setVisible(false);
    NewEntryMode = !m_day.At(row).id;
    // The row is written and shown; while another window talks to the service it stays to be
    // sent later. Then the day is read again, the other rows keeping their unsaved edits.
    std::optional<rowtypes::RowId> savedId;
    const ExpenseDayModel::SaveResult saved = m_day.Save(row, [&](int written) {
        savedId = m_day.At(written).id;
        ShowCells(written);
        SetColorsAndPics(written);
        if (andSend && AutoSynch == 1 && !Busy()) {
            ui::TheFrame()->CheckConnection();
            if (IsConnected)
                SynchExpLog(written);
        }
    });
    // A row that was not written keeps its edits in the editor, and nothing is sent.
    if (saved.error != 0) {
        TellWriteFailure(342, saved.error, saved.description);
        return false;
    }
    lstLog->setVisible(false);
    ShowLoaded();
    lstLog->setVisible(true);
    ui::FillPayeeCombo(cmbPayee);
    // The editor shows the expense as it is stored now (read-only once the service accepted it).
    OpenSavedRow(ui::RowOfStored(m_day, savedId));
    return true;
}

void frmDailyExp::SetEnable(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(txtPayee), static_cast<QWidget *>(cmbPayee),
                       static_cast<QWidget *>(txtCodeID), static_cast<QWidget *>(cmbExpCat),
                       static_cast<QWidget *>(txtAmount), static_cast<QWidget *>(txtComments),
                       static_cast<QWidget *>(lTime), static_cast<QWidget *>(btnDown)})
        w->setEnabled(on);
    SetSaveWanted(on);
}

void frmDailyExp::UpdateTotals()
{
    // A day without rows totals zero: the total never stays the one of the day shown before.
    lTotal->SetCaption(amounts::Show(m_day.Total()));
}

QString frmDailyExp::GetCatName(const QString &id)
{
    for (int i = 0; i < cmbExpCat->ListCount(); ++i) {
        if (QString::number(cmbExpCat->ItemData(i)) == id.trimmed()) {
            cmbExpCat->SetListIndex(i);
            return cmbExpCat->List(i);
        }
    }
    return QString();
}

void frmDailyExp::ClearAll()
{
    FillingFields = true;
    DaySetFromList = true;
    try {
        txtPayee->clear();
        txtAmount->clear();
        lTime->SetCaption(QString());
        ui::ShowWholeName(lProj, QString());
        ui::ShowWholeName(lTask, QString());
        txtCodeID->clear();
        txtComments->clear();
        cmbExpCat->SetListIndex(-1);
    } catch (const std::exception &e) {
        qCWarning(lcExpenses, "clearing the editor: %s", e.what());
    }
    FillingFields = false;
    DaySetFromList = false;
}

// ---- the editor fields -----------------------------------------------------------------------

void frmDailyExp::EnableSave(bool on)
{
    SetSaveWanted(on);
}

void frmDailyExp::txtPayee_Change()
{
    if (FillingFields)
        return;
    EnableSave(true);
    const int row = OpenRow();
    m_day.SetText(row, ExpenseDayModel::Field::Payee, txtPayee->text());
    ShowCells(row);
}

void frmDailyExp::ClearEditor()
{
    MyTree->setVisible(false);
    if (m_TimePicker)
        m_TimePicker->Hide();
    ClearAll();
    SetEnable(false);
    NewEntryMode = false;
}

void frmDailyExp::lstLog_Click()
{
    OpenInEditor();
}

bool frmDailyExp::FillEditor(int row)
{
    if (row < 0)
        return false;
    MyTree->setVisible(false);
    // A picker left open would write its time into this row.
    m_TimePicker->Hide();
    if (!m_day.IsRow(row))
        return false;
    // A copy: filling the boxes changes nothing of the row, but reads it all first.
    const ExpenseDayModel::Row shown = m_day.At(row);
    if (shown.IsSent()) {
        SetEnable(false);
        // A sent row always shows its own payee.
        NewEntryMode = false;
    } else {
        SetEnable(true);
        // A new row's prompt, in whatever language it was added, is no payee to edit.
        if (!shown.id && expenserules::IsNoPayee(shown.payee, PayeePrompt)) {
            ClearAll();
            NewEntryMode = true;
            EnableSave(false);
        } else {
            NewEntryMode = false;
        }
    }
    FillingFields = true;
    if (!NewEntryMode)
        txtPayee->setText(shown.payee);
    // A name longer than its label shows whole as the label's tooltip.
    ui::ShowWholeName(lTask, shown.taskName);
    ui::ShowWholeName(lProj, shown.projName);
    if (shown.catId)
        GetCatName(QString::number(static_cast<qlonglong>(*shown.catId)));
    else
        cmbExpCat->SetListIndex(-1);
    lTime->SetCaption(SecsToHMS(shown.time));
    txtAmount->setText(shown.amount);
    txtCodeID->setText(shown.code);
    txtComments->setPlainText(shown.comment);
    FillingFields = false;
    // Delete stands for the row the editor shows.
    SetDelWanted(true);
    return true;
}

void frmDailyExp::cmbExpCat_Click()
{
    if (FillingFields)
        return;
    EnableSave(true);
    const int index = cmbExpCat->ListIndex();
    const int row = OpenRow();
    if (row < 0 || index == -1)
        return;
    m_day.SetCategory(row, cmbExpCat->ItemData(index), cmbExpCat->List(index));
    ShowCells(row);
}

void frmDailyExp::cmbPayee_Click()
{
    const int index = cmbPayee->ListIndex();
    if (index < 0)
        return;
    txtPayee->setText(cmbPayee->List(index));
    txtPayee->raise();
}

void frmDailyExp::txtAmount_Change()
{
    if (FillingFields)
        return;
    EnableSave(true);
    const int row = OpenRow();
    m_day.SetText(row, ExpenseDayModel::Field::Amount, txtAmount->text());
    ShowCells(row);
}

void frmDailyExp::txtAmount_LostFocus()
{
    if (m_amountCheck || FillingFields)
        return;
    const QString text = txtAmount->text();
    // The box hands every change to the open row, which read the text then.
    if (m_day.IsRow(OpenRow()) && !text.trimmed().isEmpty()) {
        const amounts::Reading r = m_day.At(OpenRow()).reading;
        if (!r.Ok()) {
            // Refused with its reason, never read as some other amount.
            m_amountCheck = true;
            if (r.problem == amounts::Problem::TooLarge)
                ShowMsg(GetLangString(344), 16);
            else
                ShowMsg(GetLangString(353), 16);
            txtAmount->setText(amounts::Show(0));
            txtAmount->setFocus();
            m_amountCheck = false;
            return;
        }
        const QString formatted = amounts::Show(r.cents);
        if (formatted != text)
            txtAmount->setText(formatted);
    }
    UpdateTotals();
}

void frmDailyExp::txtCodeID_Change()
{
    if (FillingFields)
        return;
    EnableSave(true);
    const int row = OpenRow();
    m_day.SetText(row, ExpenseDayModel::Field::Code, txtCodeID->text());
    ShowCells(row);
}

void frmDailyExp::txtComments_Change()
{
    if (FillingFields || lblDay->Caption().isEmpty())
        return;
    EnableSave(true);
    const int row = OpenRow();
    m_day.SetText(row, ExpenseDayModel::Field::Comment, txtComments->toPlainText());
    ShowCells(row);
}

void frmDailyExp::lTime_Change()
{
    if (FillingFields)
        return;
    EnableSave(true);
    const int row = OpenRow();
    if (row < 0)
        return;
    const std::optional<int32_t> secs = TimeStrToSecs(lTime->Caption());
    if (!secs) {
        // A caption that is no time leaves the row's time as it was.
        qCWarning(lcExpenses, "the time of row %d: not a time text: %s", row, qUtf8Printable(lTime->Caption()));
        return;
    }
    // A changed time is an edit like any other, or it would be lost at the close; the picker
    // writing back the time the row has is none.
    if (m_day.SetTime(row, *secs))
        ShowCells(row);
}

bool frmDailyExp::txtAmount_KeyPress(QKeyEvent *key)
{
    const QString typed = key->text();
    // Backspace, Delete, the arrows and the editing shortcuts work as in any box.
    if (typed.isEmpty() || typed[0].unicode() < 32 || typed[0].unicode() == 127
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
    if (typed.size() != 1)
        return false;
    const std::optional<QString> text = expenserules::AmountKeyText(typed[0]);
    if (!text)
        return false;
    if (*text == typed)
        return true;
    txtAmount->insert(*text);
    return false;
}

void frmDailyExp::txtAmount_Edited()
{
    // The part of the text that is new: what lies between the part it shares with the text
    // before at its start and the part it shares at its end.
    const QString before = m_amountText;
    const QString now = txtAmount->text();
    qsizetype head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < now.size() - head
           && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const QString added = now.mid(head, now.size() - head - tail);
    const QString kept = expenserules::AmountText(added);
    if (kept == added)
        return;   // typed keys, already put in as they go in
    // Nothing of it goes in: the box keeps what it held, as it does for a dropped key.
    const QString middle = kept.isEmpty() ? before.mid(head, before.size() - head - tail) : kept;
    txtAmount->setText(now.left(head) + middle + now.right(tail));
    txtAmount->setCursorPosition(int(head + middle.size()));
}

void frmDailyExp::txtAmount_DblClick()
{
    if (!txtAmount->isEnabled())
        return;
    MyTree->setVisible(false);
    if (frmCalc::Calculate(txtAmount))
        UpdateTotals();
}

void frmDailyExp::imgCalc_Click()
{
    txtAmount_DblClick();
}

void frmDailyExp::txtComments_GotFocus()
{
    MyTree->setVisible(false);
}

void frmDailyExp::lTime_Click()
{
    if (!lTime->isEnabled())
        return;
    MyTree->setVisible(false);
    m_TimePicker->SetOutputControl(lTime);
    m_TimePicker->ParseTime(lTime->Caption());
    picPicker->raise();
    m_TimePicker->Show();
}

void frmDailyExp::lblExit_Click()
{
    m_TimePicker->Output();
    m_TimePicker->Hide();
}

void frmDailyExp::lProj_Click()
{
    MyTree->setVisible(false);
}

void frmDailyExp::btnDown_Click()
{
    MyTree->setVisible(MyTree->isHidden());
    if (!MyTree->isHidden())
        MyTree->raise();
}

void frmDailyExp::MyTree_NodeClick(forms::Node *node)
{
    const int row = OpenRow();
    if (!node || NodeLevel(node) < 1 || row < 0 || !node->Parent())
        return;
    // The tags of the tree's nodes hold the ids; a node whose tags are no ids is no choice.
    const auto ids = ui::TreePathIds(node);
    if (!ids || ids->size() < 2)
        return;
    m_day.PickTask(row, {(*ids)[0], node->Text(), (*ids)[1], node->Parent()->Text()});
    ShowCells(row);
    SetSaveWanted(true);
    MyTree->setVisible(false);
    OpenInEditor(row);
}

// ---- the commands that store ------------------------------------------------------------------

void frmDailyExp::btnAdd_Click()
{
    FillingFields = true;
    AddNewExp();
    FillingFields = false;
}

void frmDailyExp::btnSave_Click()
{
    SaveOpenRow(true);
}

void frmDailyExp::btnDel_Click()
{
    MyTree->setVisible(false);
    // The command stands for the row the editor shows, whatever row the grid highlights; the
    // rows stay while a request may still write into them.
    const int row = OpenRow();
    if (row < 0 || Busy())
        return;
    FillingFields = true;
    const int32_t err = DeleteRow(row);
    // Clearing the flag at once: later edits reach the grid whatever the outcome.
    FillingFields = false;
    if (err == 0)
        CloseRow();
}
