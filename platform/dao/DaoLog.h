#pragma once
// The database layer's log: a failure it cannot hand to anyone (a close in a destructor, a
// clean-up while another failure is on its way) is written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDao)
