#include "base/RowTypes.h"

#include <cmath>

namespace rowtypes {

QString IdText(RowId id)
{
    if (!std::isfinite(id))
        return QStringLiteral("0");
    const double whole = std::trunc(id);
    // No "-0" for a negative fraction.
    if (whole == 0)
        return QStringLiteral("0");
    return QString::number(whole, 'f', 0);
}

std::optional<RowId> IdFromText(const QString &text)
{
    QStringView t = QStringView(text).trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative)
        t = t.mid(1);
    if (t.isEmpty() || t.size() > 16)
        return std::nullopt;
    // Sixteen digits stay below 2^63: the sum is exact before the limit is checked.
    int64_t value = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > int64_t(kLargestId))
        return std::nullopt;
    if (value == 0)
        return RowId(0);
    return negative ? -RowId(value) : RowId(value);
}

} // namespace rowtypes
