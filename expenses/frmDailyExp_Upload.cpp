// The daily expenses window's upload: one stored expense at a time to the service, its
// outcome kept as the row's send state in the database and the grid.
#include "expenses/frmDailyExp.h"

#include "base/Amounts.h"
#include "base/ServiceRequests.h"
#include "base/modHttp.h"
#include "base/modMain.h"
#include "expenses/ExpenseRules.h"
#include "expenses/ExpensesLog.h"
#include "ui/RowLook.h"
#include "ui/ShowMsg.h"
#include "ui/clsTimePicker.h"

using namespace modMain;

QString frmDailyExp::SendLocked(const modHttp::ServiceRequest &request)
{
    // While the request is under way the window lets the event loop repaint only: its commands,
    // grid and editor take no input, so that no second request starts and no row being sent
    // changes.
    const Hold hold = HoldWhileSending();
    return modHttp::SendRequest(request, 2);
}

ExpenseDayModel::SendResult frmDailyExp::SynchExpLog(int row)
{
    if (!m_day.IsRow(row) || !isEnabled())
        return {};
    SetStatus(289, QStringLiteral(" ") + QString::number(row) + QStringLiteral("..."));
    const ExpenseDayModel::SendResult sent = m_day.Send(row);
    switch (sent.kind) {
    case ExpenseDayModel::SendResult::NotStored:
    case ExpenseDayModel::SendResult::StateNotStored:
        // Nothing went, or the state that could not be stored stays as it was, in the row too.
        return sent;
    case ExpenseDayModel::SendResult::AmountUnread:
        // An earlier build's amount that could not be read with certainty: never sent, its
        // state kept, until the person corrects it.
        ShowMsg(GetLangString(345) + QStringLiteral("\r\n\r\n") + amounts::UnreadRowText(sent.day, sent.payee, sent.amount),
                48);
        return sent;
    case ExpenseDayModel::SendResult::AlreadyAccepted:
    case ExpenseDayModel::SendResult::Answered:
        // Accepted already (by the bulk upload, say) is never sent twice: the row only shows it.
        ShowCells(row);
        SetColorsAndPics(row);
        SetStatus(ui::SendStatusOf(sent.state));
        return sent;
    }
    return sent;
}

int frmDailyExp::CalcSynch() const
{
    return m_day.SentRows();
}

QStringList frmDailyExp::TakeSendStates()
{
    std::vector<ExpenseDayModel::Row> dropped;
    QString why;
    // The grid shows what could be read.
    if (const int32_t err = m_day.TakeSendStates(&dropped, &why))
        qCWarning(lcExpenses, "the day's expenses after a send: error %d: %s", err, qPrintable(why));
    ShowLoaded();
    QStringList rows;
    for (const ExpenseDayModel::Row &r : dropped)
        rows << amounts::UnreadRowText(r.day.value_or(m_day.Day()), r.payee, r.amount);
    return rows;
}
