#pragma once
// How a stored expense row is read, shared by the expenses' and the bulk upload's statements
// (not part of the module's interface).
#include "platform/dao/dao.h"
#include "store/modDBchr.h"

namespace modDBchr::detail {

// The fields of tblDailyExp at the record set's current row, read from its first columns in
// the table's creation order (SELECT * or e.*); the comment is left as it is.
void ReadExpenseFields(dao::Recordset &rs, ExpenseEntry &e);

// A step of the opening (OpenDB): the amounts that an earlier build stored in the number form of
// the locale it ran in ("1,234.50", "1.234,50", "7") are written in the stored form
// (core/Amounts.h), in every profile's rows, where the text has one reading only
// (amounts::ReadEarlierForm). Any other row is left as it stands; its amount is then not in the
// stored form, so it is never sent, and LoadUnreadableAmounts names it. Rows already in the
// stored form are not written, so the step changes a row once at most. All the rows are written
// together or none. Returns the number of rows left unread; throws the engine's error.
int StoreAmountsInOneForm(dao::Database &db);

} // namespace modDBchr::detail
