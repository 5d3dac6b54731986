#include "expenses/ExpenseRules.h"

#include "base/ServiceRequests.h"
#include "base/modMain.h"

#include <algorithm>

namespace expenserules {

namespace {

// The signs a keyboard layout or an input method gives for a minus.
bool IsMinusSign(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case 0x2212:   // minus sign
    case 0x2012:   // figure dash
    case 0x2013:   // en dash
    case 0x2014:   // em dash
    case 0x2015:   // horizontal bar
    case 0xFE63:   // small hyphen-minus
    case 0xFF0D:   // full-width hyphen-minus
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> AmountKeyText(QChar typed)
{
    if (typed >= u'0' && typed <= u'9')
        return QString(typed);
    // A minus, however the keyboard writes it, goes in as the one the amount is read with, and
    // so do brackets, the accountants' way of writing a refund: the amount check refuses a
    // negative amount and says so, where dropping the sign would store a refund as a charge
    // without a word.
    if (IsMinusSign(typed))
        return QStringLiteral("-");
    if (typed == u'(' || typed == u')')
        return QString(typed);
    // The run's decimal separator goes in as itself, whatever character it is.
    if (QString(typed) == modMain::DecimalSep)
        return QString(typed);
    if (typed != u'.' && typed != u',')
        return std::nullopt;
    // Both separators pass as typed where the run uses them; a locale whose decimal separator
    // is neither gets it from the point or the comma it does not group with.
    const QString t(typed);
    if (t == modMain::DecimalSep || t == modMain::GroupSep || modMain::DecimalSep.isEmpty())
        return t;
    return modMain::DecimalSep;
}

QString AmountText(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (const std::optional<QString> kept = AmountKeyText(c))
            out += *kept;
    return out;
}

bool IsNoPayee(const QString &payee, const QString &payeePrompt)
{
    const QString typed = payee.trimmed();
    if (typed.isEmpty() || typed == payeePrompt.trimmed())
        return true;
    const QStringList prompts = modMain::GetLangStringsAll(320, true);
    return std::any_of(prompts.begin(), prompts.end(), [&](const QString &p) { return typed == p.trimmed(); });
}

QString FieldProblems(const ExpenseFields &f, const QString &payeePrompt)
{
    using modMain::GetLangString;
    // Each line names one field or fault after "- ".
    const auto line = [](int16_t id) { return QStringLiteral("- ") + GetLangString(id); };
    const QString crlf = QStringLiteral("\r\n");
    QString msg;
    if (IsNoPayee(f.payee, payeePrompt))
        msg = line(355);
    if (f.project.isEmpty())
        msg += crlf + line(356);
    if (f.categoryIndex == -1)
        msg += crlf + line(357);
    if (f.amount.problem == amounts::Problem::Empty) {
        msg += crlf + line(303);
    } else {
        const amounts::Reading &r = f.amount;
        if (f.amountUnread)
            msg += crlf + line(308);
        else if (r.problem == amounts::Problem::TooLarge)
            msg += crlf + line(344);
        else if (!r.Ok())
            msg += crlf + line(308);
        else if (r.cents == 0)
            msg += crlf + line(358);
        else if (r.cents < 0)
            msg += crlf + line(341);
    }
    return msg;
}

QString FieldProblemsMessage(const QString &problems)
{
    return modMain::GetLangString(359) + QStringLiteral("\r\n") + problems;
}

} // namespace expenserules
