// The display of the timers window: the selected timer in the edit panel, its time counted
// twice a second and drawn with digit pictures, the rows painted by their state, and the
// running time in the minimised main window's caption and the tray balloon.
#include "recorder/frmStart.h"

#include "base/modMain.h"
#include "recorder/frmSysTray.h"
#include "resources/Pictures.h"
#include "ui/Frame.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace modMain;

namespace {

const QString kMainTitle = QStringLiteral("Tarvelo Desktop Companion");
constexpr int kDigitPicture0 = 216;   // pictures 216..225 show the digits 0..9

} // namespace

void frmStart::LoadDigitPictures()
{
    for (int d = 0; d < 10; ++d)
        DigitPics[d] = res::Picture(kDigitPicture0 + d);
    QString unused;
    for (const auto *pair : {&hr, &mn, &sc})
        ShowDigits(*pair, QStringLiteral("0"), unused);
}

// One pair of digit images: the tens (image 0) and the units (image 1) of value, and the
// value as the caption writes it (two characters at least).
void frmStart::ShowDigits(const std::array<QLabel *, 2> &pair, const QString &value, QString &twoChars)
{
    const auto show = [this](QLabel *image, QChar c) {
        if (!image || !c.isDigit())
            return;
        const int d = c.digitValue();
        // Only a changed digit is drawn again: the tick runs twice a second.
        if (image->property("digit").toInt() == d + 1)
            return;
        if (DigitPics[d].isNull())
            DigitPics[d] = res::Picture(kDigitPicture0 + d);
        image->setPixmap(DigitPics[d]);
        image->setProperty("digit", d + 1);
    };
    if (value.size() == 1) {
        show(pair[0], QLatin1Char('0'));
        twoChars = QStringLiteral("0") + value;
    } else {
        show(pair[0], value.isEmpty() ? QLatin1Char('0') : value.front());
        twoChars = value;
    }
    show(pair[1], value.isEmpty() ? QLatin1Char('0') : value.back());
}

void frmStart::DoClick()
{
    const int r = lstTimers->Row();
    if (!m_timers.IsRow(r))
        return;
    const TimerModel::Row &t = m_timers.At(r);
    const bool running = t.IsRunning();
    const int16_t mark = t.RowMark();
    btnStart->setEnabled(!running);
    btnStop->setEnabled(t.catId && (mark == TimerModel::MarkRunning || mark == TimerModel::MarkUnsaved));
    btnCancel->setEnabled(running);
    btnUnload->setEnabled(!running);
    btnDown->setEnabled(true);
    lProj->SetCaption(t.projName);
    lTask->SetCaption(t.taskName);
    if (txtComments->toPlainText() != t.comment)
        txtComments->setPlainText(t.comment);
    const QDateTime begun = t.Start();
    // A start of 0 marks a timer that was loaded and never started; a running timer started at
    // midnight shows its start.
    if (!begun.isValid() || (!running && (!t.start || *t.start == 0)))
        lStart1->SetCaption(GetLangString(83));
    else
        lStart1->SetCaption(GeneralDateText(begun));

    if (t.state == Stopped)
        tmr->stop();
    ShowTime();
    if (running)
        tmr->start();
    else
        tmr->stop();
}

void frmStart::ShowTime()
{
    const int r = lstTimers->Row();
    if (!m_timers.IsRow(r))
        return;
    if (!m_timers.At(r).day) {
        DisplayTime(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
        return;
    }
    const bool stopped = m_timers.At(r).state == Stopped;
    if (stopped)
        tmr->stop();
    else
        m_timers.CountUpToNow(r);   // a running timer is always counted from its start
    // A start later than the clock (the clock was set back) counts as no time yet.
    const qint64 seconds = qMax<qint64>(0, qint64(m_timers.At(r).secs.value_or(0)));
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - hours * 3600) / 60;
    const qint64 secs = seconds - hours * 3600 - minutes * 60;
    DisplayTime(QString::number(hours), QString::number(minutes), QString::number(secs));
    // The event loop runs between the ticks anyway; the tick does not turn it itself, so no
    // handler runs nested inside the display.
}

void frmStart::DisplayTime(const QString &h, const QString &m, const QString &s)
{
    QString hh, mm, ss;
    ShowDigits(hr, h, hh);
    ShowDigits(mn, m, mm);
    ShowDigits(sc, s, ss);

    ui::Frame *main = ui::LoadedFrame();
    if (!main)
        return;
    const QString clock = hh + QLatin1Char(':') + mm + QLatin1Char(':') + ss;
    if (TimerRunning && (main->WindowState() & Qt::WindowMinimized)) {
        // A main window the person hid to the tray stays hidden: only its title follows.
        main->SetTitle(clock);
        if (ShowBalloons == 1) {
            const QString crlf = QStringLiteral("\r\n");
            const QString text = GetLangString(954) + QStringLiteral(": ") + RecArr[1] + crlf
                + GetLangString(952) + QStringLiteral(": ") + RecArr[2] + crlf
                + GetLangString(950) + QStringLiteral(": ") + RecArr[3] + crlf
                + GetLangString(60) + QStringLiteral(": ") + clock;
            // information icon (1) without a sound (16), as the tray's balloon flags go
            if (m_frmSysTray)
                m_frmSysTray->ShowBalloonTip(text, GetLangString(61) + QStringLiteral("..."), 17, 5);
        }
    } else {
        main->SetTitle(kMainTitle);
        if (ShowBalloons == 1)
            if (m_frmSysTray)
                m_frmSysTray->HideBalloonTip(QString(), 0, 30000);
    }
}

void frmStart::SetColorsAndPics(int32_t runColor, int32_t otherColor, int16_t row)
{
    const QPixmap clock = res::Picture(QStringLiteral("CLOCK"));
    const QPixmap save = res::Picture(QStringLiteral("SAVE"));
    const QPixmap stop = res::Picture(QStringLiteral("STOP"));
    const QPixmap normal = res::Picture(QStringLiteral("NORMAL"));

    lstTimers->SetRedraw(false);
    const int selected = lstTimers->Row();
    const int rows = qMin(lstTimers->Rows(), m_timers.Rows());
    for (int c = 0; c < lstTimers->Cols(); ++c) {
        if (c != colPic && lstTimers->ColWidth(c) < 1)
            continue;   // hidden columns are not painted
        for (int i = 0; i < rows; ++i) {
            const int16_t mark = m_timers.At(i).RowMark();
            const bool running = mark == TimerModel::MarkRunning;
            if (c != colPic) {
                lstTimers->SetCellBackColorAt(i, c, (i == row && running) ? runColor : otherColor);
                continue;
            }
            const QPixmap *picture = mark == TimerModel::MarkRunning ? &clock
                                     : mark == TimerModel::MarkSaved ? &save
                                     : mark == TimerModel::MarkUnsaved ? &stop
                                                                       : &normal;
            lstTimers->SetCellPictureAt(i, colPic, *picture);
            lstTimers->SetCellPictureAlignmentAt(i, colPic, forms::FlexGrid::AlignCenterCenter);
            lstTimers->SetCellBackColorAt(i, colPic, running ? kRunColor : otherColor);
        }
    }
    if (selected >= 0 && selected < rows && lstTimers->Row() != selected)
        lstTimers->SetRow(selected);
    lstTimers->SetRedraw(true);
}

void frmStart::tmr_Timer()
{
    ShowTime();
}
