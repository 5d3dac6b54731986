// The timers across program runs. Every loaded timer stands in tblDaily as a parked record
// (cStarted 1 for the running timer, 2 for the others) for as long as it is loaded: the
// records are written when the timers are loaded or started and replaced whenever they
// change, so that the next load of the timers window for the same person finds them however
// this run ends, a crash included. At a normal exit they are written a last time, after the
// person's answer about unsaved segments.
#include "recorder/frmStart.h"

#include "base/modMain.h"
#include "recorder/RecorderLog.h"
#include "store/modDBchr.h"
#include "ui/ShowMsg.h"

#include <QTimer>

using namespace modMain;

// ---- parking --------------------------------------------------------------------------------

void frmStart::ParkLoaded()
{
    if (m_parkLater)
        m_parkLater->stop();
    // A failure here leaves the records of the last change; the exit writes them again and
    // tells the person when that fails too.
    QString why;
    if (const int32_t error = m_timers.Park(&why))
        qCWarning(lcRecorder, "parking the timers: error %d: %s", error, qPrintable(why));
}

int16_t frmStart::ParkTimers(HeldSegments held)
{
    if (m_parkLater)
        m_parkLater->stop();
    m_storeError.clear();
    const int16_t result = m_timers.ParkForExit(held, &m_storeError);
    // The running timer's seconds up to now, as the grid shows them afterwards.
    ShowRows();
    return result;
}

void frmStart::SaveRunning(bool saveFlag, int16_t &errResult)
{
    errResult = ParkTimers(saveFlag ? HeldSegments::Record : HeldSegments::Drop);
}

int16_t frmStart::SaveRunning(bool saveFlag)
{
    int16_t err = 0;
    SaveRunning(saveFlag, err);
    return err;
}

void frmStart::ResumeParking()
{
    m_timers.ResumeParking();
}

// ---- the load -------------------------------------------------------------------------------

void frmStart::LoadRunning(int32_t &runningRow)
{
    const TimerModel::Restored restored = m_timers.LoadParked();
    runningRow = restored.running;
    if (!restored.any && restored.readError == 0)
        return;
    ShowRows();
    // The last timer brought back is the selected one.
    if (lstTimers->Rows() > 0)
        lstTimers->SetRow(lstTimers->Rows() - 1);
    SetColorsAndPics(kRunColor, kOtherColor, static_cast<int16_t>(restored.running));
    if (restored.readError != 0) {
        // What could be read is in the grid and is parked again at the next change.
        m_storeError = restored.why;
        ShowMsg(QStringLiteral("Error loading Activities!"), 16);
    }
    if (lstTimers->Rows() > 0)
        lstTimers->SetTopRow(restored.running >= 0 ? restored.running : 0);
}

int32_t frmStart::LoadRunning()
{
    int32_t row = -1;
    LoadRunning(row);
    return row;
}
