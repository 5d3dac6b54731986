#pragma once
// The frame's log: a step of the start, the shutdown or the main window that fails and is
// passed over so that the program goes on (or ends) as it would, is written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFrame)
