#pragma once
// The synchronisation window's log: a failure the window passes over without a line in its own
// log for the person (a setting that could not be written, credentials that do not decrypt) is
// written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSync)
