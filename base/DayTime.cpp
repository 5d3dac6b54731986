// Day keys, time texts and amount texts.
#include "base/modMain.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace modMain {

namespace {

QString Pad2(const QString &s)
{
    return s.size() == 1 ? QStringLiteral("0") + s : s;
}

std::optional<int64_t> ToInt(const QString &field)
{
    bool ok = false;
    const int v = field.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

QString NumberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
        return QString::number(static_cast<qlonglong>(v));
    return QString::number(v, 'g', 15);
}

int32_t DateToLong(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

std::optional<QDate> LongToDate(int32_t dayKey)
{
    if (dayKey < 10000000 || dayKey > 99999999)
        return std::nullopt;
    const int year = dayKey / 10000;
    const int month = dayKey / 100 % 100;
    const int day = dayKey % 100;
    // Built by adding months and days to 1 January so that 0 and values past the end of their
    // range roll over the way a calendar date constructor does (20070230 is 2 March 2007).
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

QString SecsToHMS(double secs)
{
    const double h = std::floor(secs / 3600);
    const double m = std::floor((secs - h * 3600) / 60);
    const double s = secs - h * 3600 - m * 60;
    return Pad2(NumberText(h)) + ":" + Pad2(NumberText(m)) + ":" + Pad2(NumberText(s));
}

QString SecsToHM(double secs)
{
    double h = std::floor(secs / 3600);
    double m = std::floor((secs - h * 3600) / 60);
    const double r = secs - h * 3600 - m * 60;
    if (r >= 30) {
        m += 1;
        if (m == 60) {
            m = 0;
            h += 1;
        }
    }
    return Pad2(NumberText(h)) + Pad2(NumberText(m));
}

std::optional<int32_t> TimeStrToSecs(const QString &text)
{
    const QString sep = QStringLiteral(":");
    // Without a ":" the field helper would hand the whole text back as the minutes too
    // ("0900" would be 900 hours and 900 minutes): that is no time text.
    if (!text.contains(sep))
        return std::nullopt;
    const std::optional<int64_t> h = ToInt(GetField(text, 1, sep));
    const std::optional<int64_t> m = ToInt(GetField(text, 2, sep));
    if (!h || !m)
        return std::nullopt;
    int64_t total = *h * 3600 + *m * 60;
    // Texts of six characters or more carry seconds, but only when there is a third field:
    // "100:30" is 100 hours 30 minutes, and asking for a field past the last would read the
    // minutes again as seconds.
    if (text.size() >= 6 && text.count(sep) >= 2) {
        const std::optional<int64_t> s = ToInt(GetField(text, 3, sep));
        if (!s)
            return std::nullopt;
        total += *s;
    }
    if (total < std::numeric_limits<int32_t>::min() || total > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(total);
}

QString FormatDateTimeStr(const QDateTime &value, bool timeOnly)
{
    // Always the 24-hour time of day: reading it out of the locale's own time forms breaks on
    // locales with a 12-hour clock.
    const QTime t = value.time();
    if (!t.isValid())
        return QStringLiteral("00:00:00");
    return t.toString(QStringLiteral("HH:mm:ss"));
}

void InitSeparators(const QLocale &locale)
{
    const QString sample = locale.toString(3.0 / 5);
    if (sample.size() >= 2)
        DecimalSep = sample.mid(1, 1);
    GroupSep = DecimalSep != QLatin1String(",") ? QStringLiteral(",") : QStringLiteral(".");
}

void InitSeparators()
{
    InitSeparators(QLocale::system());
}

void InitDateSep(const QLocale &locale, const QDate &today)
{
    const QString written = locale.toString(today, QLocale::ShortFormat);
    DateSep = written.contains(QLatin1Char('-')) ? QStringLiteral("-") : QStringLiteral("/");
}

void InitDateSep()
{
    InitDateSep(QLocale::system(), QDate::currentDate());
}

QString NumToDot(const QString &amount)
{
    QString out = amount;
    // Every group separator goes: an amount of a million or more has two of them.
    if (!GroupSep.isEmpty())
        out.remove(GroupSep);
    if (DecimalSep == QLatin1String(",")) {
        const qsizetype p = out.indexOf(QLatin1Char(','));
        if (p >= 0)
            out.replace(p, 1, QStringLiteral("."));
    }
    return out;
}

} // namespace modMain
