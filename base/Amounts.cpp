#include "base/Amounts.h"
#include "base/BaseLog.h"

#include "base/modMain.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace amounts {

namespace {

bool AllDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The whole part without its group separators; nullopt when a separator stands anywhere but
// between groups of three digits after a first group of one to three.
std::optional<QString> WholeDigits(QStringView whole, QChar group)
{
    if (group.isNull() || !whole.contains(group))
        return AllDigits(whole) ? std::optional<QString>(whole.toString()) : std::nullopt;
    const QList<QStringView> parts = whole.split(group);
    if (parts.first().isEmpty() || parts.first().size() > 3 || !AllDigits(parts.first()))
        return std::nullopt;
    QString out = parts.first().toString();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() != 3 || !AllDigits(parts[i]))
            return std::nullopt;
        out += parts[i];
    }
    return out;
}

// Whole digits and decimal digits (both plain digits, either may be empty but not both) as
// cents, half a cent rounding away from zero (the sign is applied by the caller).
Reading CentsOf(QString whole, const QString &fraction)
{
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // Thirteen whole digits reach the limit whatever follows; the count also keeps the
    // arithmetic below inside 64 bits.
    if (whole.size() > 12)
        return {Problem::TooLarge, 0};
    Cents cents = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    if (!fraction.isEmpty())
        cents += (fraction[0].unicode() - u'0') * 10;
    if (fraction.size() > 1)
        cents += fraction[1].unicode() - u'0';
    if (fraction.size() > 2 && fraction[2] >= u'5')
        cents += 1;
    if (cents >= kLimitCents)
        return {Problem::TooLarge, 0};
    return {Problem::None, cents};
}

QChar Decimal()
{
    return modMain::DecimalSep.isEmpty() ? QChar(u'.') : modMain::DecimalSep[0];
}

QChar Group()
{
    const QChar g = modMain::GroupSep.isEmpty() ? QChar() : modMain::GroupSep[0];
    return g == Decimal() ? QChar() : g;
}

// The digits of a size in cents: the whole part and the two decimals.
void Split(Cents cents, QString &whole, QString &decimals)
{
    const Cents size = cents < 0 ? -cents : cents;
    whole = QString::number(size / 100);
    decimals = QStringLiteral("%1").arg(int(size % 100), 2, 10, QLatin1Char('0'));
}

QString Grouped(const QString &digits, QChar group)
{
    if (group.isNull())
        return digits;
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += digits[i];
    }
    return out;
}

// A number text taken apart: its sign, its whole digits without grouping and its decimals.
struct Parts {
    Problem problem = Problem::None;
    bool negative = false;
    QString whole;
    QString fraction;
};

// A text that is no number, and why.
Parts Refused(Problem problem)
{
    Parts out;
    out.problem = problem;
    return out;
}

Parts Parse(const QString &text, QChar decimal, QChar group)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return Refused(Problem::Empty);
    Parts out;
    out.negative = t.startsWith(u'-');
    if (out.negative)
        t = t.mid(1);
    if (group == decimal)
        group = QChar();
    QStringView whole = t, fraction;
    const qsizetype p = t.indexOf(decimal);
    if (p >= 0) {
        whole = t.left(p);
        fraction = t.mid(p + 1);
        if (fraction.isEmpty() || !AllDigits(fraction))
            return Refused(Problem::NotANumber);
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return Refused(Problem::NotANumber);
    const std::optional<QString> digits = WholeDigits(whole, group);
    if (!digits)
        return Refused(Problem::NotANumber);
    out.whole = *digits;
    out.fraction = fraction.toString();
    return out;
}

// A text the person wrote with its brackets turned into the minus they stand for: "(3.20)" is
// "-3.20". Brackets that are not the whole text's, or around a signed amount, stay, and the
// text is then no number.
QString Unbracketed(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() < 2 || !t.startsWith(u'(') || !t.endsWith(u')'))
        return text;
    const QStringView inside = t.mid(1, t.size() - 2).trimmed();
    if (inside.startsWith(u'-'))
        return text;
    return QLatin1Char('-') + inside.toString();
}

} // namespace

Reading Read(const QString &text, QChar decimal, QChar group)
{
    const Parts parts = Parse(text, decimal, group);
    if (parts.problem != Problem::None)
        return {parts.problem, 0};
    Reading r = CentsOf(parts.whole, parts.fraction);
    if (r.Ok() && parts.negative)
        r.cents = -r.cents;
    return r;
}

Reading Read(const QString &text)
{
    return Read(Unbracketed(text), Decimal(), Group());
}

std::optional<double> Value(const QString &text)
{
    const Parts parts = Parse(Unbracketed(text), Decimal(), Group());
    if (parts.problem != Problem::None)
        return std::nullopt;
    bool ok = false;
    const double v = (QStringLiteral("0") + parts.whole + QStringLiteral(".") + parts.fraction + QStringLiteral("0"))
                         .toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return parts.negative ? -v : v;
}

QString Show(Cents cents)
{
    QString whole, decimals;
    Split(cents, whole, decimals);
    QString out = Grouped(whole, Group()) + Decimal() + decimals;
    if (cents < 0)
        out.prepend(u'-');
    return out;
}

QString Stored(Cents cents)
{
    QString whole, decimals;
    Split(cents, whole, decimals);
    return (cents < 0 ? QStringLiteral("-") : QString()) + whole + u'.' + decimals;
}

std::optional<Cents> ReadStored(const QString &text)
{
    // Exactly the form Stored writes: no blanks, no "+", no leading zeros, no "-0.00".
    const Reading r = Read(text, u'.', QChar());
    if (!r.Ok() || Stored(r.cents) != text)
        return std::nullopt;
    return r.cents;
}

QString ShowStored(const QString &stored)
{
    if (const std::optional<Cents> c = ReadStored(stored))
        return Show(*c);
    return stored.trimmed();
}

std::optional<QString> StoredOf(const QString &shown)
{
    const Reading r = Read(shown);
    if (!r.Ok())
        return std::nullopt;
    return Stored(r.cents);
}

Reading FromDouble(double value)
{
    if (!std::isfinite(value))
        return {Problem::NotANumber, 0};
    if (std::fabs(value) >= kLimit)
        return {Problem::TooLarge, 0};
    // The shortest text that reads back as the value is the decimal the calculation meant:
    // 1.005 is written "1.005", not 1.00499999999999989...
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return Read(text, u'.', QChar());
}

double ToDouble(Cents cents)
{
    return double(cents) / 100.0;
}

std::optional<QString> RequestAmount(const QString &stored)
{
    if (!ReadStored(stored))
        return std::nullopt;
    return stored;
}

EarlierForm ReadEarlierForm(const QString &text)
{
    if (ReadStored(text))
        return {EarlierForm::AlreadyStored, text};
    std::optional<Cents> found;
    const Reading readings[] = {Read(text, u'.', u','), Read(text, u',', u'.')};
    for (const Reading &r : readings) {
        if (!r.Ok())
            continue;
        if (found && *found != r.cents)
            return {};
        found = r.cents;
    }
    if (!found)
        return {};
    return {EarlierForm::Converted, Stored(*found)};
}

QString UnreadRowText(int32_t dayKey, const QString &payee, const QString &amount)
{
    QString day;
    if (const std::optional<QDate> date = modMain::LongToDate(dayKey)) {
        day = modMain::ShortDateText(*date);
    } else {
        // A stored day that is no date is shown as it is stored.
        qCWarning(lcBase, "the day of an unread amount: not a day key: %d", int(dayKey));
        day = QString::number(dayKey);
    }
    return day + QStringLiteral("  ") + payee + QStringLiteral("  ") + amount;
}

} // namespace amounts
