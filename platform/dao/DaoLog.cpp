/*
 * Defines the logging category that the database code writes its unreportable failures to.
 */
#include "platform/dao/DaoLog.h"

Q_LOGGING_CATEGORY(lcDao, "tarv.platform.dao")
