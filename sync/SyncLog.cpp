/*
 * Defines the logging category lcSync under the name tarv.windows.sync.
 */
#include "sync/SyncLog.h"

Q_LOGGING_CATEGORY(lcSync, "tarv.windows.sync")
