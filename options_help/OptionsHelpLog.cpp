/*
 * Defines the logging category that the header declares.
 */
#include "options_help/OptionsHelpLog.h"

Q_LOGGING_CATEGORY(lcOptionsHelp, "tarv.windows.options_help")
