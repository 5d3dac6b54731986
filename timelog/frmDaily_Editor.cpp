// The daily time-log window's editor strip: a grid row opened in it, its task picked in the
// tree, its start, end and comment edited in the row, the duration drawn as digit pictures, the
// time picker on the start and end boxes, and the free stretches of the working day.
#include "timelog/frmDaily.h"

#include "base/modMain.h"
#include "platform/forms/Forms.h"
#include "store/modDBchr.h"
#include "timelog/DailyRules.h"
#include "timelog/EditorRules.h"
#include "ui/clsTimePicker.h"
#include "ui/ShowMsg.h"
#include "ui/Lists.h"
#include "ui/WindowHelpers.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>


using namespace modMain;
using namespace dailyrules;
using namespace editorrules;

namespace {

// An id as the tree's tags and the status rules read it; "" for none.
QString IdTag(const std::optional<double> &id)
{
    return id ? QString::number(*id, 'f', 0) : QString();
}

} // namespace

// ---- opening a row ----------------------------------------------------------------------------

bool frmDaily::IsSentRow(int row) const
{
    return m_day->IsRow(row) && m_day->At(row).IsSent();
}

void frmDaily::SetBoxQuietly(QLineEdit *box, const QString &text)
{
    QScopedValueRollback<bool> loading(LoadingRow, true);
    box->setText(text);
}

void frmDaily::ClearEditor()
{
    MyTree->setVisible(false);
    m_Picker->Hide();
    ClearAll();
    SetBoxQuietly(txtStart, QString());
    SetBoxQuietly(txtEnd, QString());
    // No row is open: nothing names a project or a task, and there is no task to choose.
    lProj->SetCaption(QString());
    lTask->SetCaption(QString());
    btnDown->setEnabled(false);
    lblStart->setEnabled(false);
    lblEnd->setEnabled(false);
    txtComments->setEnabled(false);
}

void frmDaily::lstLog_Click()
{
    OpenInEditor();
}

bool frmDaily::FillEditor(int row)
{
    MyTree->setVisible(false);
    // A picker left open belongs to the row before.
    m_Picker->Hide();
    if (row < 0 || !m_day->IsRow(row))
        return false;
    btnDown->setEnabled(true);
    // Entries of a day still to come cannot be opened.
    if (m_day->Day() > DateToLong(QDate::currentDate())) {
        ShowMsg(GetLangString(365, false), 16);
        return false;
    }
    // Filling the editor changes nothing of the row.
    const DayModel::Row shown = m_day->At(row);
    const bool hasCategory = shown.catId.has_value();
    {
        QScopedValueRollback<bool> loading(LoadingRow, true);
        if (hasCategory) {
            ShowDuration(shown.sec.value_or(0));
            SetDelWanted(true);
            NewEntryMode = false;
        } else {
            // A free-time or new row: the tree drops down for its task.
            PickerBox = txtStart;
            SetDelWanted(false);
            SetSaveWanted(false);
            ClearAll();
            NewEntryMode = true;
            lTask->SetCaption(QString());
            MyTree->setVisible(true);
            MyTree->raise();
            m_treeByArrow = false;
            txtComments->setEnabled(true);
        }
        txtStart->setText(shown.startText);
        txtEnd->setText(shown.endText);
        // A row without a task has no duration of its own yet: the boxes show its span.
        if (!hasCategory)
            ShowDuration(m_day->SpanOf(row, txtStart->text(), txtEnd->text()));
        lTask->SetCaption(shown.taskName);
        lProj->SetCaption(shown.projName);
        if (txtComments->toPlainText() != shown.comment)
            txtComments->setPlainText(shown.comment);
        lblStart->setEnabled(!txtStart->text().isEmpty());
        lblEnd->setEnabled(!txtEnd->text().isEmpty());
        if (!shown.IsSent()) {
            SetSaveWanted(hasCategory && shown.mark == DayModel::Mark::Unsaved);
            btnDown->setEnabled(true);
            txtComments->setEnabled(true);
        } else {
            // Accepted by the service: read-only.
            DisableAll();
        }
    }
    return true;
}

void frmDaily::lstLog_MouseMove(int, int, double, double y)
{
    if (lstLog->Rows() == 0) {
        SetStatus(254);
        return;
    }
    const int row = RowAt(y, lstLog->RowHeight(0), lstLog->TopRow(), lstLog->Rows());
    if (!m_day->IsRow(row))
        return;
    if (const int16_t tip = RowTipOf(m_day->At(row).chk, m_day->At(row).id.has_value()))
        SetStatus(tip);
}

// ---- the task tree ----------------------------------------------------------------------------

void frmDaily::btnDown_Click()
{
    // The arrow opens the tree, and closes only a tree it opened itself: a tree the editor
    // dropped down for a row still without its task (a new entry, a free stretch) stays open at
    // the first click, as a closed tree opens at it.
    const bool show = !MyTree->isVisible() || !m_treeByArrow;
    m_treeByArrow = show;
    // The tree and the picker lie on the same place: the tree dropping down closes the picker,
    // whose time is not written, so that no key typed into it goes on unseen.
    if (show)
        m_Picker->Hide();
    MyTree->setVisible(show);
    if (show) {
        MyTree->raise();
        const int row = OpenRow();
        if (m_day->IsRow(row)) {
            const DayModel::Row &r = m_day->At(row);
            SelectNodeByTag(MyTree, IdTag(r.taskId), IdTag(r.catId));
        }
    }
}

void frmDaily::MyTree_NodeClick(forms::Node *node)
{
    // Only an activity category under its task and project is a choice.
    if (!node || NodeLevel(node) < 2)
        return;
    const int row = OpenRow();
    if (!m_day->IsRow(row) || lstLog->RowSel() < 0 || IsSentRow(row))
        return;
    forms::Node *task = node->Parent();
    forms::Node *project = task->Parent();
    // The tags of the tree's nodes hold the ids; a node whose tags are no ids is no choice.
    const auto ids = ui::TreePathIds(node);
    if (!ids || ids->size() < 3)
        return;
    m_day->PickCategory(row, {(*ids)[0], node->Text(), (*ids)[1], task->Text(), (*ids)[2], project->Text()});
    // No longer a free-time row: its picture and colours change with it.
    ShowRow(row);
    SetSaveWanted(true);
    SetDelWanted(true);
    MyTree->setVisible(false);
    const QString startText = m_day->At(row).startText;
    const QString endText = m_day->At(row).endText;
    const QString shownStart = txtStart->text();
    const QString shownEnd = txtEnd->text();
    OpenInEditor(row);
    // A refused time stays in its box as the person typed it; the save refuses it until the
    // box holds a time the row took. The duration goes with the boxes.
    if (OpenRow() == row && !IsSentRow(row) && (shownStart != startText || shownEnd != endText)) {
        if (shownStart != startText)
            SetBoxQuietly(txtStart, shownStart);
        if (shownEnd != endText)
            SetBoxQuietly(txtEnd, shownEnd);
        CalcDuration();
    }
}

// ---- edits ----------------------------------------------------------------------------------

void frmDaily::CalcDuration()
{
    // The span between the two times the boxes show, a refused start left in its box included,
    // so that the start, the end and the duration on screen always agree (the save refuses the
    // refused start). On which day the end lies the row tells: an entry past midnight keeps
    // its end on the next day.
    const int row = OpenRow();
    ShowDuration(m_day->SpanOf(m_day->IsRow(row) ? row : -1, txtStart->text(), txtEnd->text()));
}

void frmDaily::ShowDuration(std::optional<double> secs)
{
    if (!secs)
        return;
    // An end before its start has no length: the duration stays empty rather than show the
    // hours of a negative span as if they were a positive one.
    if (*secs < 0) {
        for (QLineEdit *box : txtH)
            box->setText(QString());
        return;
    }
    SecsToTimeBoxes(*secs, txtH[0], txtH[1], txtH[2]);
}

void frmDaily::txtStart_Change()
{
    lblStart->setEnabled(!txtStart->text().isEmpty());
    if (LoadingRow || txtStart->text().isEmpty())
        return;
    // A text that is no time, or a refused start, stays in the box only: the row keeps the
    // start it had, and the save refuses the box until it holds a start the row took.
    const int row = OpenRow();
    switch (m_day->SetStart(row, txtStart->text())) {
    case DayModel::TimeEdit::Refused:
        ShowMsg(GetLangString(370, false), 16);
        ShowMsg(GetLangString(369, false), 16);
        CalcDuration();
        return;
    case DayModel::TimeEdit::Taken:
    case DayModel::TimeEdit::TakenAtStart:
        break;
    default:
        return;
    }
    SetSaveWanted(true);
    if (m_day->IsRow(row))
        ShowRow(row);
    CalcDuration();
    if (m_day->IsRow(row))
        ValidateChange(row);
}

void frmDaily::txtEnd_Change()
{
    lblEnd->setEnabled(!txtEnd->text().isEmpty());
    if (LoadingRow || txtStart->text().isEmpty())
        return;
    const int row = OpenRow();
    const bool isRow = m_day->IsRow(row);
    // What the box held before: the row still holds it.
    const QString before = PickerBox == txtEnd && !PickerOldText.isEmpty() ? PickerOldText
                           : isRow                                       ? m_day->At(row).endText
                                                                         : QString();
    switch (m_day->SetEnd(row, txtEnd->text(), txtStart->text())) {
    case DayModel::TimeEdit::Refused:
        ShowMsg(GetLangString(370, false), 16);
        SetBoxQuietly(txtEnd, before);
        return;
    case DayModel::TimeEdit::TakenAtStart:
        // An end before the start gives the entry no length.
        SetBoxQuietly(txtEnd, isRow ? m_day->At(row).startText : txtStart->text());
        break;
    case DayModel::TimeEdit::Taken:
        break;
    default:
        return;
    }
    SetSaveWanted(true);
    if (isRow)
        ShowRow(row);
    CalcDuration();
    if (isRow)
        ValidateChange(row);
}

void frmDaily::txtComments_Change()
{
    // Only the person's typing: the window's own filling and clearing touch no row.
    if (LoadingRow)
        return;
    if (!m_day->HasDay()) {
        ShowMsg(GetLangString(364, false), 16);
        return;
    }
    const int row = OpenRow();
    if (!m_day->IsRow(row) || IsSentRow(row))
        return;
    SetSaveWanted(true);
    m_day->SetComment(row, txtComments->toPlainText());
    ShowRow(row);
    ValidateChange(row);
}

void frmDaily::txtH_Change(int)
{
    const std::array<QLabel *, 2> *pairs[3] = {&hr, &mn, &sc};
    for (int i = 0; i < 3; ++i) {
        // An empty box (no duration to show) shows no digits.
        if (txtH[size_t(i)]->text().isEmpty()) {
            (*pairs[i])[0]->clear();
            (*pairs[i])[1]->clear();
            continue;
        }
        const auto [first, second] = DurationDigits(txtH[size_t(i)]->text());
        if (first >= 0)
            (*pairs[i])[0]->setPixmap(m_digits[size_t(first)]);
        if (second >= 0)
            (*pairs[i])[1]->setPixmap(m_digits[size_t(second)]);
    }
}

void frmDaily::ValidateChange(int row)
{
    if (LoadingRow || !m_day->IsRow(row))
        return;
    SetSaveWanted(m_day->At(row).mark == DayModel::Mark::Unsaved);
}

void frmDaily::ClearAll()
{
    QScopedValueRollback<bool> loading(LoadingRow, true);
    txtComments->setPlainText(QString());
    for (QLineEdit *box : txtH)
        box->setText(QStringLiteral("0"));
}

int16_t frmDaily::CheckChanged() const
{
    return m_day->UnsavedRows();
}

bool frmDaily::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtStart || watched == txtComments))
        MyTree->setVisible(false);
    if (watched == btnAdd && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        btnAdd_MouseMove();
    if (watched == lstLog && event->type() == QEvent::KeyPress && GridKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return ChildWindow::eventFilter(watched, event);
}

// ---- the time picker ----------------------------------------------------------------------------

void frmDaily::OpenPicker(QLineEdit *box)
{
    if (!m_day->HasDay()) {
        ShowMsg(GetLangString(364, false), 16);
        return;
    }
    // The picker opens where the task tree drops down: the tree closes, so that the picker
    // is in front and the keys typed into it are seen.
    MyTree->setVisible(false);
    PickerOldText = box->text();
    PickerBox = box;
    m_Picker->SetOutputControl(box);
    m_Picker->ParseTime(box->text());
    forms::Move(picPicker, forms::Left(box), forms::Top(picPicker));
    picPicker->raise();
    // Closed, it gives the focus back to the label the person opened it with.
    m_Picker->Show(box == txtEnd ? lblEnd : lblStart);
}

void frmDaily::lblStart_Click()
{
    OpenPicker(txtStart);
}

void frmDaily::lblEnd_Click()
{
    OpenPicker(txtEnd);
}

void frmDaily::lblExit_Click()
{
    m_Picker->Output();
    m_Picker->Hide();
}

// ---- free time ----------------------------------------------------------------------------------

void frmDaily::AddFreeTime()
{
    if (!m_day->HasDay())
        return;
    FollowRows(m_day->AddFreeTime());
}
