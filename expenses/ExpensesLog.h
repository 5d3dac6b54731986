#pragma once
// The expenses window's log: the store's failures that the window and its day model leave
// without a word to the person (a day read short, a send state not stored) are written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcExpenses)
