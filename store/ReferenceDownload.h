#pragma once
// Writing a download of the reference tables (part of modDBchr; modDBchr.h includes it).
//
// Download mark cChk of the five reference tables: 0 at rest, 1 a row that the download being
// written met again, 2 a row it inserted. A download raises the marks of what it brings and
// sets every mark back to 0 when it ends, so that the next download starts from a clean state
// whoever ran the last one.
#include "base/ReceivedBatch.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace modDBchr {

// What a download changed, for its result summary.
struct DownloadSummary {
    int newProjects = 0;
    int newTasks = 0;
    int newCategs = 0;
    int newLinks = 0;       // links of a task to a category
    int newExpCategs = 0;
    QStringList unassigned; // names of the projects the sweep removed, in the tables' order
};

// Writes a received batch for the current user in one transaction: every project, task and
// category with its link, and every expense category, through the upserts of
// store/ReferenceUpserts.h. With sweep it then removes what the batch did not bring: the
// projects, the tasks (with their category links) and the activity categories left unmarked;
// expense categories and the links of the tasks kept are never removed. At the end every mark
// of the user is 0 again.
// Returns 0, or the engine's error number of the first statement that failed; the whole
// download is then undone (the tables are exactly as before) and *error, when given,
// holds the engine's text. summary (when given) is filled only on success.
int32_t SaveReferenceDownload(const ReceivedBatch &batch, bool sweep, DownloadSummary *summary = nullptr,
                              QString *error = nullptr);

} // namespace modDBchr
