/*
 * Defines the logging category that the time-log warnings are written under.
 */
#include "timelog/TimelogLog.h"

Q_LOGGING_CATEGORY(lcTimelog, "tarv.windows.timelog")
