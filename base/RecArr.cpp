// What the rest of the program knows of the live timers, and the clock the timers read.
#include "base/RecArr.h"

#include <QLocale>

namespace modMain {

RecArrType RecArr;
QDateTime RecStart;

namespace {
std::function<QDateTime()> &ClockHook()
{
    static std::function<QDateTime()> hook;
    return hook;
}
} // namespace

QDateTime TimerNow()
{
    const auto &hook = ClockHook();
    return hook ? hook() : QDateTime::currentDateTime();
}

void SetTimerClock(std::function<QDateTime()> clock)
{
    ClockHook() = std::move(clock);
}

QString GeneralDateText(const QDateTime &value)
{
    return QLocale::system().toString(value.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + value.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace modMain
