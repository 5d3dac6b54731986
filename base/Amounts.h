#pragma once
// Amounts of money (namespace amounts): one stored form whatever the locale, shown and typed in
// the person's number form, sent to the service as stored.
//
// cAmount of tblDailyExp holds an amount in the stored form only: digits, a point and two
// decimals, a minus first when it is negative, no grouping ("1234.50", "0.50", "-3.20"). So an
// amount means the same number in every later run, whatever the locale of that run. The windows
// show and take it in the run's number form, modMain::DecimalSep with the program's group
// separator modMain::GroupSep ("1,234.50" where the point is the decimal separator, "1.234,50"
// where it is the comma), and the add-expense request carries the stored form itself.
//
// Values are whole cents, so that rounding is decimal: half a cent rounds away from zero (1.005
// gives 1.01, -1.005 gives -1.01). An amount whose size reaches kLimit (a thousand billion, the
// calculator's limit) is refused.
#include <QString>
#include <cstdint>
#include <optional>

namespace amounts {

using Cents = int64_t;

// Amounts of this size and above are refused.
inline constexpr double kLimit = 1e12;
inline constexpr Cents kLimitCents = 100'000'000'000'000LL;

// Why a text is no amount.
enum class Problem {
    None,        // it is one
    Empty,       // nothing but blanks
    NotANumber,  // not one well-formed number of the number form
    TooLarge,    // a number whose size reaches kLimit
};

struct Reading {
    Problem problem = Problem::Empty;
    Cents cents = 0;
    bool Ok() const { return problem == Problem::None; }
};

// A text in a number form with the decimal separator decimal and the group separator group:
// blanks around it are ignored; an optional minus first; the whole part in digits, with group
// separators only between groups of three digits after a first group of one to three ("1.234",
// "12.345.678", never "12.50" where the point groups); at most one decimal separator, with
// digits after it (the whole part may be left out: ".5"). Rounded to cents.
Reading Read(const QString &text, QChar decimal, QChar group);
// A text the person wrote, in the run's number form (modMain::DecimalSep, modMain::GroupSep):
// the same, and an amount in brackets, the accountants' way of writing a refund, is that
// amount negative ("(3.20)" is -3.20, "(1.234,50)" is -1234.50 where the comma is the decimal
// separator; "(-3.20)", "-(3.20)" and a bracket alone are no number).
Reading Read(const QString &text);

// The value of a text the person wrote in the run's number form, well formed as for Read (its
// brackets too), with all its decimals (the calculator works with the number typed, "1,005" × 3
// is 3,015); nullopt for a text that is not one number. No limit is applied.
std::optional<double> Value(const QString &text);

// The run's number form of an amount: two decimals, the decimal separator, the digits grouped
// by three with the group separator, a leading zero below one, a minus first when negative
// ("1,234.50", "1.234,50", "0,50", "-3,20").
QString Show(Cents cents);

// The stored form of an amount ("1234.50", "-0.50").
QString Stored(Cents cents);

// The value of a text in the stored form (and in no other: "1,234.50", "12.5", ".50" and "7"
// are not); nullopt for anything else.
std::optional<Cents> ReadStored(const QString &text);

// The run's number form of a stored amount. A text not in the stored form (an earlier build's
// row that could not be read at open) is shown as it stands, trimmed, so the person sees it.
QString ShowStored(const QString &stored);

// The stored form of a text in the run's number form; nullopt when it is no amount.
std::optional<QString> StoredOf(const QString &shown);

// A value worked out in binary (the calculator's) as an amount: the shortest decimal that reads
// back as the value, rounded to cents; NotANumber for a value that is not finite, TooLarge from
// kLimit on.
Reading FromDouble(double value);
// An amount as a double, for arithmetic.
double ToDouble(Cents cents);

// The "amount" value of the add-expense request, the one conversion that every sender uses:
// the stored form itself; nullopt when the stored text is not in that form, and such a row is
// never sent.
std::optional<QString> RequestAmount(const QString &stored);

// A text that an earlier build stored in the number form of the locale it ran in. Its readings
// are the stored form, an English one (point decimal, comma groups) and a comma-decimal one
// (comma decimal, point groups); when every valid reading gives one and the same amount, that
// amount is the text's, otherwise (two different amounts, or none) the text cannot be read.
struct EarlierForm {
    enum Kind { AlreadyStored, Converted, Unreadable } kind = Unreadable;
    QString stored;   // the stored form, for AlreadyStored and Converted
};
EarlierForm ReadEarlierForm(const QString &text);

// How the person is told which expense was not sent for its amount: its day as the windows
// show days, its payee and its amount text as it stands ("15/03/2024  Shop  1.234").
QString UnreadRowText(int32_t dayKey, const QString &payee, const QString &amount);

} // namespace amounts
