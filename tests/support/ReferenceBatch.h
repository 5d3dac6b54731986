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

// The catalogue of the timers' tests: two projects, three tasks' categories.
inline ReceivedBatch WebsiteAndOffice()
{
    return Batch({Project(10, "Website", "TRUE",
                          {Task(100, "Design", "TRUE", {Categ(1000, "Meetings"), Categ(1001, "Drawing")})}),
                  Project(20, "Office", "TRUE", {Task(200, "Admin", "TRUE", {Categ(2000, "Mail")})})});
}

} // namespace testdata
