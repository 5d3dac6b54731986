#pragma once
// The store's log: the failures the store turns into a default answer ("no rows", "no name",
// false) are written here with the engine's number and text, so that a list left empty by a
// broken database can be told from an empty list.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStore)
