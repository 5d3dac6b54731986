#pragma once
// Reference data for the tests as a download brings it: a received batch made of projects with
// their tasks and categories, and expense categories, written with modDBchr::SaveReferenceDownload.
#include "base/ReceivedBatch.h"

namespace testdata {

inline ReceivedCategory Categ(double id, const char *name)
{
    return ReceivedCategory{id, QString::fromUtf8(name)};
}

inline ReceivedTask Task(double id, const char *name, const char *flag, QList<ReceivedCategory> categories = {})
{
    return ReceivedTask{id, QString::fromUtf8(name), QString::fromUtf8(flag), categories};
}

inline ReceivedProject Project(double id, const char *name, const char *flag, QList<ReceivedTask> tasks = {})
{
    return ReceivedProject{id, QString::fromUtf8(name), QString::fromUtf8(flag), tasks};
}

inline ReceivedExpCategory ExpCateg(double id, const char *name)
{
    return ReceivedExpCategory{id, QString::fromUtf8(name)};
}

inline ReceivedBatch Batch(QList<ReceivedProject> projects, QList<ReceivedExpCategory> expCategories = {})
{
    return ReceivedBatch{projects, expCategories};
}

} // namespace testdata
