#pragma once
// The rules of the daily expenses, without any widget: what a key typed into the amount box
// puts there, and the checks of the editor's fields before a save.
//
// Amounts are read, shown, stored and sent by base/Amounts.h: the grid, the amount box and the
// total hold them in the run's number form ("1,234.50" where the point is the decimal
// separator, "1.234,50" where it is the comma), the database in the one stored form
// ("1234.50").
#include "base/Amounts.h"
#include "base/RowTypes.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace expenserules {

// ---- amounts ----------------------------------------------------------------------------

// What a character typed into the amount box puts there: a digit, a bracket or the run's
// decimal separator itself; "-" for a minus and for every sign a person may type for one (the
// minus sign U+2212, the figure dash and the dashes U+2012 to U+2015, the small and the
// full-width hyphen-minus); a point or a comma itself when it is the run's decimal or group
// separator (both pass in every locale, so that "1.234,50" can be typed where the comma is the
// decimal separator), else the decimal separator; nullopt for anything else, which is dropped.
// Every character it puts in, it takes back as itself. Whether the text is one number is
// decided when the box is left ("(3.20)" is read as negative, amounts::Read), and a negative
// amount is refused by the field checks.
std::optional<QString> AmountKeyText(QChar typed);

// What a text that reaches the amount box otherwise than as typed keys (pasted, dropped,
// committed by an input method) puts there: each of its characters as AmountKeyText takes it
// typed, the dropped ones left out.
QString AmountText(const QString &text);

// ---- the editor's fields before a save ------------------------------------------------------

// Whether a payee is no payee of its own: blank, or still the prompt of a new row, in the
// language now in force (payeePrompt) or in any other language of the string table (a row added
// before the language was switched, or a prompt typed back).
bool IsNoPayee(const QString &payee, const QString &payeePrompt);

struct ExpenseFields {
    QString payee;          // the payee box
    QString project;        // the project caption: empty while no task is chosen
    int categoryIndex = -1; // the category list's choice, -1 for none
    // The amount box's text as it was read where it entered the day's model
    // (ExpenseDayModel::Row::reading): its cents, or why it is no amount.
    amounts::Reading amount;
    // The box still holds, unchanged, the amount text of a stored expense that is not in the
    // stored form (an earlier build's text the opening could not read with certainty): it is
    // no amount until the person corrects it.
    bool amountUnread = false;
};

// The lines of what is missing or wrong, each "- " and the field or the fault, field by field
// in the order payee, task, category, amount, each after a line break (the payee's line, when
// there is one, comes first without it); "" when the fields may be saved. A payee that is
// blank or still the prompt text of a new row (IsNoPayee) is missing. The amount must be given,
// be one number of the run's number form, stay below amounts::kLimit, not be zero and not be
// negative. The texts are the string table's in the current language.
QString FieldProblems(const ExpenseFields &fields, const QString &payeePrompt);

// The whole message of a refused save: the heading (string 359), a line break, the lines.
QString FieldProblemsMessage(const QString &problems);

} // namespace expenserules
