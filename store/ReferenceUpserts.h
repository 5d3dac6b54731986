#pragma once
// The upserts a download of the reference tables is made of (not part of the database module's
// interface: modDBchr::SaveReferenceDownload runs them inside its transaction, and the store's
// tests run them one at a time to see the mark each one leaves).
#include <QString>

namespace modDBchr::detail {

// Each stores one received item of the current user and raises its download mark: a new row
// gets 2; a project, task or expense category met again gets 1; a category met again goes from
// 0 to 1 and otherwise keeps its mark; an existing link of a task to a category is left as it
// is. Names are stored as received and never renamed later; an empty name is stored as Null.
// flag "FALSE" (exactly) disables expenses (cExp -1), any other text allows them (0); the flag
// is rewritten on every download. Each throws the engine's error (dao::DaoError); what the
// failing statement would have written is not written.
void PutProject(double projID, const QString &name, const QString &expFlag);
// Keyed by project and task together: a task that arrives under another project is a new row.
void PutTask(double taskID, const QString &name, double projID, const QString &expFlag);
void PutCategory(double catID, const QString &name, double taskID);
void PutExpCategory(double expID, const QString &name);

} // namespace modDBchr::detail
