/*
 * Defines the lcUi logging category under the name "tarv.ui".
 */
#include "ui/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "tarv.ui")
