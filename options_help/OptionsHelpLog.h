#pragma once
// The log of the options, help and video windows: a failure they pass over without telling the
// person (a link that could not be followed, a stored credential that does not decrypt) is
// written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOptionsHelp)
