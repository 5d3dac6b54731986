/*
 * Defines the expenses window's logging category, tarv.windows.expenses.
 */
#include "expenses/ExpensesLog.h"

Q_LOGGING_CATEGORY(lcExpenses, "tarv.windows.expenses")
