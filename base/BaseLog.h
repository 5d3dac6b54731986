#pragma once
// The base's log: a failure that the service client, the settings or the text helpers pass over
// with a default (no reply, a day shown by its number) is written here.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBase)
