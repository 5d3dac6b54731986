// The daily time-log window's Save and Delete commands, saving and deleting entries through the
// day's model, and sending one entry to the service.
#include "timelog/frmDaily.h"

#include "base/RequestGuard.h"
#include "base/modMain.h"
#include "platform/forms/Forms.h"
#include "base/RecArr.h"
#include "store/modDBchr.h"
#include "timelog/DailyRules.h"
#include "timelog/TimelogLog.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/Frame.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace modMain;
using namespace dailyrules;

namespace {

// The busy pointer for the length of a scope.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- the editor strip ------------------------------------------------------------------------

void frmDaily::DisableAll()
{
    lblStart->setEnabled(false);
    lblEnd->setEnabled(false);
    SetDelWanted(false);
    SetSaveWanted(false);
    btnDown->setEnabled(false);
    txtComments->setEnabled(false);
}

// ---- saving --------------------------------------------------------------------------------------

void frmDaily::TellWriteFailure(int32_t error, const QString &detail, int16_t what)
{
    ShowMsg(StoreFailureText(what, error, detail), 16);
}

void frmDaily::btnSave_Click()
{
    // What is saved is the row the editor shows, whatever row the grid highlights.
    const int row = OpenRow();
    if (!m_day->IsRow(row))
        return;
    // What is saved is what the boxes show: a start or end the editor refused may still stand
    // in its box, and is never saved until the box holds a time the row took.
    if (txtStart->text() != m_day->At(row).startText) {
        ShowMsg(GetLangString(369, false), 16);
        return;
    }
    if (txtEnd->text() != m_day->At(row).endText) {
        ShowMsg(GetLangString(370, false), 16);
        return;
    }
    const DayModel::SaveResult check = m_day->Check(row, TimerRunning, RecStart);
    if (check.kind == DayModel::SaveResult::Refused) {
        // Times that cannot be read, or the running timer's time.
        ShowMsg(GetLangString(check.message, false), check.message == 362 ? 0 : 16);
        return;
    }
    MyTree->setVisible(false);
    // The duration shown is the one saved: the span from the start to the end.
    ShowDuration(check.sec);
    if (check.kind == DayModel::SaveResult::ZeroLength) {
        ShowMsg(GetLangString(363, false), 16);
        txtEnd->setFocus();
        lblEnd_Click();
        return;
    }
    if (check.kind != DayModel::SaveResult::Ready)
        return;

    BusyPointer busy;
    NewEntryMode = !m_day->At(row).id;
    const DayModel::SaveResult saved = m_day->Save(row, TimerRunning, RecStart);
    if (saved.kind == DayModel::SaveResult::Overlap) {
        TellOverlap(saved.overlapRule);
        return;
    }
    if (saved.kind != DayModel::SaveResult::Saved) {
        // A failed write keeps the editor as it is and sends nothing.
        ShowRow(row);
        TellWriteFailure(saved.error, saved.errorText);
        return;
    }

    // The day as read again, the scroll position kept.
    lstLog->setVisible(false);
    const int top = lstLog->TopRow();
    lstLog->SetRows(0);
    ShowRows();
    lstLog->SetTopRow(top);
    lstLog->setVisible(true);
    const int savedRow = ui::RowOfStored(*m_day, saved.id);

    // Sent at once when the person sends automatically and the service can be reached.
    if (AutoSynch == 1 && savedRow >= 0) {
        ui::TheFrame()->CheckConnection();
        if (IsConnected)
            SynchTimeLog(savedRow);
    }

    // The editor shows the entry as it is stored now (read-only once the service accepted it).
    OpenSavedRow(savedRow);
}

int32_t frmDaily::UpdateDaily(int row)
{
    if (!m_day->IsRow(row) || !m_day->At(row).id)
        return modDBchr::ErrNoEntry;
    double id = 0;
    return m_day->Write(row, &id);
}

int32_t frmDaily::DeleteDaily(QString *errorText)
{
    return DeleteRow(lstLog->Row(), errorText);
}

int32_t frmDaily::DeleteRow(int row, QString *errorText)
{
    if (row < 0)
        return 0;
    if (const int32_t error = m_day->Delete(row, errorText))
        return error;
    if (lstLog->Rows() == 1)
        lstLog->SetRows(0);
    else
        lstLog->RemoveItem(row);
    return 0;
}

// ---- sending one entry ---------------------------------------------------------------------------

void frmDaily::SynchTimeLog(int row)
{
    // The window may go while the request waits (the program ends): the reply is still kept.
    const std::shared_ptr<DayModel> day = m_day;
    day->Send(row, [](int16_t id, const QString &suffix) { SetStatus(id, suffix); });
}

namespace {

// The rows whose edits were dropped, as the person knew them.
QStringList DroppedRowsText(const std::vector<DayModel::Row> &dropped)
{
    QStringList rows;
    for (const DayModel::Row &r : dropped)
        rows << r.startText + u'-' + r.endText + QStringLiteral("  ") + r.name;
    return rows;
}

} // namespace

QStringList frmDaily::TakeSendStates()
{
    std::vector<DayModel::Row> dropped;
    QString why;
    // The grid shows what could be read.
    if (const int32_t error = m_day->TakeSendStates(&dropped, &why))
        qCWarning(lcTimelog, "the day's entries after a send: error %d: %s", error, qPrintable(why));
    ShowLoaded();
    return DroppedRowsText(dropped);
}

void frmDaily::ShowStoredEntries(int32_t day)
{
    if (!m_day->HasDay())
        return;
    // An entry of the shown day, or of the day before, which may run past midnight into it.
    const std::optional<QDate> shown = LongToDate(m_day->Day());
    if (!shown || (day != m_day->Day() && day != DateToLong(shown->addDays(-1))))
        return;
    const int open = OpenRow();
    const bool openSent = IsSentRow(open);
    const int top = lstLog->TopRow();
    std::vector<DayModel::Row> dropped;
    int32_t error = 0;
    QString why;
    const bool redraw = lstLog->Redraw();
    lstLog->SetRedraw(false);
    const DayModel::RowMap map = m_day->ReadAgain(open, &dropped, &error, &why);
    // The grid shows what could be read.
    if (error != 0)
        qCWarning(lcTimelog, "the day's entries after the timers saved one: error %d: %s", error, qPrintable(why));
    // The selected row, the open row and the view go on with their rows.
    FollowRows(map);
    if (lstLog->Rows() > 0)
        lstLog->SetTopRow(std::min(top, lstLog->Rows() - 1));
    lstLog->SetRedraw(redraw);
    // The editor goes on as the person left it, unless its row went or can no longer change.
    if (open >= 0 && (OpenRow() < 0 || (!openSent && IsSentRow(OpenRow()))))
        CloseRow();
    TellEditsDropped(DroppedRowsText(dropped));
}
