// The timers of the timers window: starting, stopping, cancelling and saving them, the quick
// record, adding and removing rows, and the task tree that gives a timer its category.
//
// The timers themselves are the window's TimerModel: these handlers hand each command to it and
// show the rows again. At most one timer runs; every stopped segment with a category becomes one
// tblDaily row.
#include "recorder/frmStart.h"

#include "base/modMain.h"
#include "platform/forms/Tag.h"
#include "resources/Pictures.h"
#include "store/modDBchr.h"

#include "recorder/frmLoad.h"
#include "recorder/RecorderLog.h"
#include "recorder/TreeCategory.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <exception>

using namespace modMain;

// ---- showing the timers ---------------------------------------------------------------

void frmStart::ShowRows()
{
    const int rows = m_timers.Rows();
    if (lstTimers->Rows() != rows)
        lstTimers->SetRows(rows);
    for (int r = 0; r < rows; ++r) {
        lstTimers->SetRowHeight(r, kRowHeight);
        ShowCells(r);
    }
}

void frmStart::ShowCells(int row)
{
    if (!m_timers.IsRow(row) || row >= lstTimers->Rows())
        return;
    const TimerModel::Row &timer = m_timers.At(row);
    const std::pair<int, const QString &> cells[] = {
        {colName, timer.name}, {colProjName, timer.projName}, {colTaskName, timer.taskName}};
    for (const auto &[col, text] : cells)
        if (lstTimers->TextMatrix(row, col) != text)
            lstTimers->SetTextMatrix(row, col, text);
}

void frmStart::PickCategory(int row, const TimerModel::Category &pick)
{
    m_timers.PickCategory(row, pick);
    ShowRows();
}

// ---- the row procedures ----------------------------------------------------------------

void frmStart::Started(int16_t state, int16_t &row)
{
    btnStart->setEnabled(state == 0);
    btnStop->setEnabled(state == 1);
    TimerRunning = (state == 1);
    SetTaskbarIcon();
    if (row == -10)
        row = static_cast<int16_t>(lstTimers->Row());
}

void frmStart::StopAction(int16_t row, bool save, int16_t &result)
{
    tmr->stop();
    if (row == -10)
        row = static_cast<int16_t>(lstTimers->Row());
    const bool valid = m_timers.IsRow(row);
    // The box shows the selected row's comment; another row keeps its own.
    if (valid && row == lstTimers->Row())
        m_timers.SetComment(row, txtComments->toPlainText());
    // A segment is as long as it ran up to this moment, whichever row is selected.
    const TimerModel::SaveResult saved = m_timers.Stop(row, save);
    Started(0, row);
    result = saved.result;
    ShowRows();
    // A segment the database refused stays in the shown row: Stop saves it once the database
    // takes it again, as the message says.
    if (save && valid && saved.error != 0 && row == lstTimers->Row())
        btnStop->setEnabled(true);
    if (save && valid)
        TellSaveFailure(saved);
    // Stopping a row that was not the running one leaves the running one running.
    const int16_t running = GetRunning();
    TimerRunning = running >= 0;
    if (TimerRunning) {
        SetTaskbarIcon();
        SetColorsAndPics(kRunColor, kOtherColor, running);
    } else {
        SetColorsAndPics(kOtherColor, kOtherColor, row);
    }
    ParkLoaded();
}

int16_t frmStart::StopAction(int16_t row, bool save)
{
    int16_t result = 0;
    StopAction(row, save, result);
    return result;
}

void frmStart::CalcSecs(int32_t &secs)
{
    const auto box = [this](int i) {
        bool ok = false;
        const double v = txtP[i] ? txtP[i]->text().trimmed().toDouble(&ok) : 0.0;
        return ok ? v : 0.0;
    };
    secs = static_cast<int32_t>(std::lround(box(0) * 3600 + box(1) * 60 + box(2)));
}

void frmStart::SaveDaily(int16_t row, int16_t &result)
{
    if (row == -10)
        row = static_cast<int16_t>(lstTimers->Row());
    const TimerModel::SaveResult saved = m_timers.Save(row);
    if (saved.error != 0)
        m_storeError = saved.why;
    ShowRows();
    result = saved.result;
}

void frmStart::TellSaveFailure(const TimerModel::SaveResult &saved)
{
    TellStoreFailure(1620, saved);
}

void frmStart::TellStoreFailure(int16_t textId, const TimerModel::SaveResult &saved)
{
    if (saved.error == 0)
        return;
    m_storeError = saved.why;
    const QString why = saved.why.isEmpty() ? QString::number(saved.error)
                                            : QStringLiteral("%1 (%2)").arg(saved.why).arg(saved.error);
    ShowMsg(GetLangString(textId) + QStringLiteral("\r\n\r\n") + why, 16);
}

int16_t frmStart::FirstUnsavedSegment() const
{
    return static_cast<int16_t>(m_timers.FirstUnsavedSegment());
}

bool frmStart::IsLoaded(const std::optional<rowtypes::RowId> &taskId, rowtypes::RowId categoryId) const
{
    return m_timers.IsLoaded(taskId, categoryId);
}

int frmStart::AddTimers(const std::vector<NewTimer> &timers)
{
    const int added = m_timers.Add(timers);
    ShowRows();
    // The running timer keeps its colour among the new rows.
    SetColorsAndPics(kRunColor, kOtherColor, GetRunning());
    picInfo->setVisible(lstTimers->Rows() == 0);
    if (added > 0) {
        // The first rows of an empty grid become its selected row: the panel shows that one.
        DoClick();
        ParkLoaded();
    }
    return added;
}

int16_t frmStart::SaveDaily(int16_t row)
{
    int16_t result = 0;
    SaveDaily(row, result);
    return result;
}

void frmStart::GetRunning(int16_t &row)
{
    row = static_cast<int16_t>(m_timers.Running());
}

int16_t frmStart::GetRunning()
{
    int16_t row = -1;
    GetRunning(row);
    return row;
}

void frmStart::QuickRec()
{
    // The running row is the one to stop, whichever row is selected.
    const int16_t running = GetRunning();
    if (running >= 0)
        StopAction(running, true);
    TimerRunning = true;
    SetTaskbarIcon();

    const int r = m_timers.AddQuickRecord(QuickRecName);
    ShowRows();
    if (!lstTimers->RowIsVisible(r))
        lstTimers->SetTopRow(qMax(0, lstTimers->Rows() - 3));
    picInfo->setVisible(lstTimers->Rows() == 0);

    lstTimers->SetRow(r);
    lTask->SetCaption(QString());
    lProj->SetCaption(GetLangString(75));
    // The new timer starts with a comment of its own, not the one of the row shown before.
    txtComments->setPlainText(QString());
    btnStart_Click();
    lstTimers->SetRow(r);

    // A start refused by the overlap check leaves nothing running.
    if (GetRunning() < 0 && TimerRunning) {
        TimerRunning = false;
        SetTaskbarIcon();
    }
    ParkLoaded();
}

void frmStart::LoadRecArr(int16_t row)
{
    if (row == -10)
        row = static_cast<int16_t>(lstTimers->Row());
    if (!m_timers.IsRow(row))
        return;
    const TimerModel::Row &t = m_timers.At(row);
    RecStart = t.Start();
    RecArr[0] = RecStart.isValid() ? GeneralDateText(RecStart) : QString();
    RecArr[1] = t.name;
    RecArr[2] = t.taskName;
    RecArr[3] = t.projName;
}

void frmStart::ResetEditPanel()
{
    txtComments->setPlainText(QString());
    txtComments->setEnabled(true);
    MyTree->setVisible(false);
    DoClick();
}

bool frmStart::IsStartRefused()
{
    const int16_t rule = m_timers.StartOverlap(m_timers.Now());
    TellOverlap(rule);
    return rule >= 1;
}

void frmStart::ShowStarted(int row)
{
    lStart1->SetCaption(GeneralDateText(m_timers.At(row).Start()));
    btnStart->setEnabled(false);
    btnStop->setEnabled(true);
    btnCancel->setEnabled(true);
    lstTimers->SetCellPictureAt(row, colPic, res::Picture(QStringLiteral("CLOCK")));
    lstTimers->SetCellPictureAlignmentAt(row, colPic, forms::FlexGrid::AlignCenterCenter);
}

// ---- event handlers -------------------------------------------------------------------

void frmStart::btnStart_Click()
{
    int16_t r = static_cast<int16_t>(lstTimers->Row());
    if (!m_timers.IsRow(r))
        return;
    if (m_timers.At(r).RowMark() == TimerModel::MarkUnsaved) {
        if (ShowMsg(GetLangString(84), 36) == 7)
            return;
    }
    m_timers.SetComment(r, txtComments->toPlainText());
    // Any other running timer stops here, its segment counted up to this start and saved.
    const TimerModel::StartResult started = m_timers.Start(r);
    if (!started.started) {
        TellOverlap(started.overlapRule);
        return;
    }

    Started(1, r);
    ShowRows();
    ShowStarted(r);
    LoadRecArr(r);
    SetColorsAndPics(kRunColor, kOtherColor, r);
    tmr->start();
    TellSaveFailure(started.save);
    // The timer runs, but only this run knows its start: the person hears it now, not after a
    // crash.
    TellStoreFailure(1960, started.park);
}

void frmStart::btnStop_Click()
{
    const int r = lstTimers->Row();
    if (!m_timers.IsRow(r))
        return;
    if (!m_timers.At(r).catId) {
        ShowMsg(GetLangString(71), 16);
        return;
    }
    StopAction(static_cast<int16_t>(r), true);
}

void frmStart::btnCancel_Click()
{
    if (m_timers.Rows() == 0)
        return;
    StopAction(static_cast<int16_t>(lstTimers->Row()), false);
}

void frmStart::btnQ_Click()
{
    if (IsStartRefused())
        return;
    QuickRec();
}

void frmStart::btnUnload_Click()
{
    const int r = lstTimers->Row();
    switch (m_timers.Remove(r)) {
    case TimerModel::Removal::NoRow:
        return;
    case TimerModel::Removal::Running:
        ShowMsg(GetLangString(70), 16);
        return;
    case TimerModel::Removal::Removed:
        break;
    }
    if (lstTimers->Rows() == 1)
        lstTimers->SetRows(0);
    else
        lstTimers->RemoveItem(r);
    ShowRows();
    lProj->SetCaption(QString());
    lTask->SetCaption(QString());
    btnStart->setEnabled(false);
    picInfo->setVisible(lstTimers->Rows() == 0);
    ParkLoaded();
}

void frmStart::btnLoad_Click()
{
    try {
        frmLoad::Get()->ShowForm();
    } catch (const std::exception &e) {
        qCWarning(lcRecorder, "the task loader did not open: %s", e.what());
    }
}

void frmStart::btnDown_Click()
{
    MyTree->setVisible(!MyTree->isVisible());
    if (MyTree->isVisible()) {
        MyTree->raise();
        const int r = lstTimers->Row();
        if (m_timers.IsRow(r)) {
            const auto tag = [](const std::optional<rowtypes::RowId> &id) { return id ? rowtypes::IdText(*id) : QString(); };
            SelectNodeByTag(MyTree, tag(m_timers.At(r).taskId), tag(m_timers.At(r).catId));
        }
    }
}

void frmStart::MyTree_NodeClick(forms::Node *node)
{
    // Only a category counts, and only one whose tags are ids.
    const std::optional<TimerModel::Category> picked = CategoryOfNode(node);
    if (!picked)
        return;
    const int r = lstTimers->Row();
    if (r < 0)
        return;
    PickCategory(r, *picked);
    lTask->SetCaption(picked->taskName);
    MyTree->setVisible(false);
    DoClick();
    ParkLoaded();
}

void frmStart::txtComments_Change()
{
    const int r = lstTimers->Row();
    if (!m_timers.IsRow(r) || m_timers.At(r).comment == txtComments->toPlainText())
        return;
    m_timers.SetComment(r, txtComments->toPlainText());
    // The comment goes with the parked timer once the person pauses typing.
    if (m_parkLater)
        m_parkLater->start();
}

void frmStart::txtComments_Click()
{
    MyTree->setVisible(false);
}

void frmStart::lstTimers_Click()
{
    DoClick();
}
