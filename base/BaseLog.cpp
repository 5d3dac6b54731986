/*
 * Registers the base's log category under the name "tarv.base".
 */
#include "base/BaseLog.h"

Q_LOGGING_CATEGORY(lcBase, "tarv.base")
