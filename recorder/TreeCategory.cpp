#include "recorder/TreeCategory.h"

#include "platform/forms/TreeView.h"
#include "ui/Lists.h"
#include "ui/WindowHelpers.h"

std::optional<TimerModel::Category> CategoryOfNode(const forms::Node *node)
{
    if (!node || modMain::NodeLevel(node) != 2)
        return std::nullopt;
    // The category, its task and its project, read from the tags (a tag that is no id is logged).
    const auto ids = ui::TreePathIds(node);
    if (!ids || ids->size() < 3)
        return std::nullopt;
    const forms::Node *task = node->Parent();
    const forms::Node *project = task->Parent();
    return TimerModel::Category{node->Text(), (*ids)[0], task->Text(), (*ids)[1], project->Text(), (*ids)[2]};
}
