#include "expenses/ExpenseRules.h"

#include "base/ServiceRequests.h"
#include "base/modMain.h"

namespace expenserules {

std::optional<QString> AmountKeyText(QChar typed)
{
    if (typed >= u'0' && typed <= u'9')
        return QString(typed);
    // A minus goes in as typed: the amount check refuses a negative amount and says so, where
    // dropping the sign would store a refund as a charge without a word.
    if (typed == u'-')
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

QString FieldProblems(const ExpenseFields &f, const QString &payeePrompt)
{
    using modMain::GetLangString;
    const QString crlf = QStringLiteral("\r\n");
    QString msg;
    const QString payee = f.payee.trimmed();
    if (payee.isEmpty() || f.payee == payeePrompt || payee == payeePrompt.trimmed())
        msg = QStringLiteral("- ") + GetLangString(355);
    if (f.project.isEmpty())
        msg += crlf + QStringLiteral("-") + GetLangString(356);
    if (f.categoryIndex == -1)
        msg += crlf + QStringLiteral("-") + GetLangString(357);
    if (f.amount.problem == amounts::Problem::Empty) {
        msg += crlf + QStringLiteral("- ") + GetLangString(303);
    } else {
        const amounts::Reading &r = f.amount;
        if (f.amountUnread)
            msg += crlf + QStringLiteral("-") + GetLangString(308);
        else if (r.problem == amounts::Problem::TooLarge)
            msg += crlf + QStringLiteral("-") + GetLangString(344);
        else if (!r.Ok())
            msg += crlf + QStringLiteral("-") + GetLangString(308);
        else if (r.cents == 0)
            msg += crlf + QStringLiteral("-") + GetLangString(358);
        else if (r.cents < 0)
            msg += crlf + QStringLiteral("-") + GetLangString(341);
    }
    return msg;
}

QString FieldProblemsMessage(const QString &problems)
{
    return modMain::GetLangString(359) + QStringLiteral("\r\n") + problems;
}

} // namespace expenserules
