// The reference tables as the windows see them: the project tree with its tasks and
// categories, and the name look-ups. Downloads are written by ReferenceDownload.cpp.
#include "store/modDBchr.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/StoreUtil.h"

using namespace modMain;

namespace modDBchr {

namespace {

using detail::CloseOnExit;
using detail::FirstText;
using detail::OpenDatabase;

// In the statements below "+cUsrID" keeps the engine from looking rows up through the user
// index when the item's own id is given: every row of a user shares that index entry, and
// with two people on one computer each look-up would read half the table.

} // namespace

// ---- the rows of the project tree --------------------------------------------------------------------

std::vector<NamedId> ProjectRows(bool expensesOnly)
{
    const QString filter = expensesOnly ? QStringLiteral(" AND cExp <> -1") : QString();
    return detail::NamedIdRows(
        "the projects", QStringLiteral("SELECT cProjID, cName FROM tblProjects WHERE cUsrID = ?") + filter + QStringLiteral(" ORDER BY cName"),
        {CurrentUserID});
}

std::vector<NamedId> TaskRows(double projID, bool expensesOnly)
{
    const QString filter = expensesOnly ? QStringLiteral(" AND cExp <> -1") : QString();
    return detail::NamedIdRows(
        "the tasks of a project", QStringLiteral("SELECT cTaskID, cTaskName FROM tblProjTasks WHERE +cUsrID = ? AND cProjID = ?") + filter,
        {CurrentUserID, projID});
}

std::vector<NamedId> TaskCategRows(double taskID)
{
    // The links with each category's name as GetCategName finds it (the first row with that id,
    // whichever user stored it), read in the same statement: a tree of a few thousand tasks
    // would otherwise run one more statement per link.
    return detail::NamedIdRows(
        "the categories of a task", QStringLiteral("SELECT l.cCatID, (SELECT c.cName FROM tblCategs c WHERE c.cCatID = l.cCatID LIMIT 1) "
                       "FROM tblTaskCategs l WHERE +l.cUsrID = ? AND l.cTaskID = ?"),
        {CurrentUserID, taskID});
}

// ---- look-ups ----------------------------------------------------------------------------

QString GetCategName(double cCatID)
{
    return FirstText("the name of a category", QStringLiteral("SELECT cName FROM tblCategs WHERE cCatID = ?"), cCatID);
}

QString GetProjectName(double cProjID)
{
    return FirstText("the name of a project", QStringLiteral("SELECT cName FROM tblProjects WHERE cProjID = ?"), cProjID);
}

double GetTaskProjectID(double cTaskID)
{
    double projID = 0;
    detail::Quietly("the project of a task", [&] {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(QStringLiteral("SELECT cProjID FROM tblProjTasks WHERE +cUsrID = ? AND cTaskID = ?"),
                                          dao::dbOpenDefault, {CurrentUserID, cTaskID});
        if (rs->RecordCount() == 0)
            return;
        rs->MoveFirst();
        projID = rs->Value(0).toDouble();
    });
    return projID;
}

} // namespace modDBchr
