#pragma once
// The timers window's log: a step of the window that fails and is passed over, and a store
// failure that the window does not tell the person (the parked timers written again later),
// are written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRecorder)
