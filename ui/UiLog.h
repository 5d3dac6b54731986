#pragma once
// The log of what several windows share: a failure that the shared helpers answer with a
// default, or that a window's call through the registry leaves unseen, is written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
