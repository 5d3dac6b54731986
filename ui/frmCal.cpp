/*
 * A modal day picker: the constructor builds a calendar with OK and Cancel, and PickDay loads it
 * from the caller's day label, runs it and unloads it. Each change of selection is first undone,
 * then checked against today and the caller's dayTaken callback, and reapplied only if neither
 * refuses it. m_selected holds the last accepted day, and every programmatic selection runs under
 * a QSignalBlocker so the handler is not re-entered. OK repeats both checks before closing and
 * writing the day into the label.
 */
#include "ui/frmCal.h"

#include "base/modMain.h"
#include "platform/forms/Label.h"
#include "platform/forms/Units.h"
#include "ui/Frame.h"
#include "ui/ShowMsg.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace modMain;

namespace {

constexpr int16_t kFutureDay = 365;
constexpr int16_t kDayHasEntries = 371;

} // namespace

frmCal::frmCal()
{
    setObjectName(QStringLiteral("frmCal"));
    setWindowTitle(QStringLiteral("Select a Day"));
    setModal(true);

    MyCal = new QCalendarWidget(this);
    MyCal->setObjectName(QStringLiteral("MyCal"));
    MyCal->setGridVisible(true);
    MyCal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Wide enough for the day names of every language.
    int dayName = 0;
    for (int d = 1; d <= 7; ++d)
        dayName = qMax(dayName, MyCal->fontMetrics().horizontalAdvance(MyCal->locale().dayName(d, QLocale::ShortFormat)));
    // Seven columns, each the widest short day name plus 14 pixels, plus 4; a 30-pixel widest name
    // gives 7*44+4 = 312.
    MyCal->setMinimumWidth(7 * (dayName + 14) + 4);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MyCal);
    layout->addLayout(buttons);

    // SetDay blocks signals, so this starting day passes no checks.
    SetDay(QDate::currentDate());
    connect(MyCal, &QCalendarWidget::selectionChanged, this, &frmCal::MyCal_SelectionChanged);
    connect(btnOK, &QPushButton::clicked, this, &frmCal::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmCal::btnCancel_Click);

    // Form_Load: a little below and right of the main window's corner.
    if (const ui::Frame *main = ui::LoadedFrame()) {
        const QPoint corner = main->OuterRect().topLeft();
        adjustSize();
        // adjustSize first, so the dialog has its final size before it is placed.
        move(corner + QPoint(forms::TwipsToPixels(200), forms::TwipsToPixels(1000)));
    }
}

frmCal::~frmCal()
{
    // Form_Unload: the caller paints itself again where the calendar lay.
    if (CallerForm)
        CallerForm->update();
    Forget(this);
}

bool frmCal::PickDay(QWidget *caller, forms::Label *dayLabel, std::function<bool(const QDate &day)> dayTaken)
{
    // The QPointer turns null if the dialog is destroyed during exec, which is why Unload runs
    // only when it survives.
    QPointer<frmCal> cal = Get();
    QDate day;
    if (dayLabel && !dayLabel->Caption().isEmpty())
        day = ShortDateToDate(dayLabel->Caption());
    cal->SetDay(day.isValid() ? day : QDate::currentDate());
    cal->DayLabel = dayLabel;
    cal->CallerForm = caller;
    cal->m_dayTaken = std::move(dayTaken);
    const bool accepted = cal->exec() == QDialog::Accepted;
    if (cal)
        Unload();
    return accepted;
}

void frmCal::SetDay(const QDate &day)
{
    const QSignalBlocker quiet(MyCal);
    MyCal->setSelectedDate(day);
    m_selected = MyCal->selectedDate();
}

void frmCal::MyCal_BeforeUpdate(const QDate &day, bool &cancel)
{
    if (day > QDate::currentDate()) {
        ShowMsg(GetLangString(kFutureDay), 16);
        cancel = true;
    } else if (m_dayTaken && m_dayTaken(day)) {
        ShowMsg(GetLangString(kDayHasEntries), 64);
        cancel = true;
    }
}

void frmCal::MyCal_SelectionChanged()
{
    const QDate day = MyCal->selectedDate();
    // Nothing to check when the selection did not actually move.
    if (day == m_selected)
        return;
    // The calendar has already moved: a refused day puts the previous selection back before
    // the person is told why.
    const QDate previous = m_selected;
    {
        const QSignalBlocker quiet(MyCal);
        MyCal->setSelectedDate(previous);
    }
    bool cancel = false;
    MyCal_BeforeUpdate(day, cancel);
    if (cancel)
        return;
    const QSignalBlocker quiet(MyCal);
    MyCal->setSelectedDate(day);
    // Only an accepted day becomes m_selected, the baseline for the next change.
    m_selected = day;
}

void frmCal::btnOK_Click()
{
    const QDate day = MyCal->selectedDate();
    // Rechecked here because the day set through SetDay never passed MyCal_BeforeUpdate.
    if (day > QDate::currentDate()) {
        ShowMsg(GetLangString(kFutureDay), 16);
        return;
    }
    if (m_dayTaken && m_dayTaken(day)) {
        ShowMsg(GetLangString(kDayHasEntries), 0);
        return;
    }
    // The dialog is finished and hidden before the label changes, so the caller loads the day with
    // the calendar out of view.
    hide();
    done(QDialog::Accepted);
    // The caller's Change event of its day label loads the day.
    if (DayLabel)
        DayLabel->SetCaption(ShortDateText(day));
}

void frmCal::btnCancel_Click()
{
    // DayLabel stays untouched, so PickDay returns false.
    done(QDialog::Rejected);
}
