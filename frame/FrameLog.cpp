/*
 * Defines the frame's log category, declared in the header, under the name "tarv.frame".
 */
#include "frame/FrameLog.h"

Q_LOGGING_CATEGORY(lcFrame, "tarv.frame")
