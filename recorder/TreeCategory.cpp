#include "recorder/TreeCategory.h"

#include "base/RowTypes.h"
#include "platform/forms/TreeView.h"
#include "recorder/RecorderLog.h"
#include "ui/WindowHelpers.h"

std::optional<TimerModel::Category> CategoryOfNode(const forms::Node *node)
{
    if (!node || modMain::NodeLevel(node) != 2)
        return std::nullopt;
    const forms::Node *task = node->Parent();
    const forms::Node *project = task->Parent();
    const std::optional<rowtypes::RowId> id = rowtypes::IdFromText(node->Tag());
    const std::optional<rowtypes::RowId> taskId = rowtypes::IdFromText(task->Tag());
    const std::optional<rowtypes::RowId> projId = rowtypes::IdFromText(project->Tag());
    if (!id || !taskId || !projId) {
        qCWarning(lcRecorder, "a category of the tree is not taken: a tag that is no id (project \"%s\", task \"%s\", "
                  "category \"%s\")", qPrintable(project->Tag()), qPrintable(task->Tag()), qPrintable(node->Tag()));
        return std::nullopt;
    }
    return TimerModel::Category{node->Text(), *id, task->Text(), taskId, project->Text(), projId};
}
