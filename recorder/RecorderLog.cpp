/*
 * Defines the logging category that the timers window's warnings go to.
 */
#include "recorder/RecorderLog.h"

// Qt logging rules turn it on or off by this name.
Q_LOGGING_CATEGORY(lcRecorder, "tarv.windows.recorder")
