// The windows' lists filled from the rows the store reads.
#include "ui/Lists.h"

#include "base/modMain.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/TreeView.h"
#include "store/modDBchr.h"
#include "ui/UiLog.h"
#include "ui/WindowHelpers.h"

#include <vector>

namespace ui {

namespace {

using rowtypes::IdText;

// Appends one item per day, in the order the store gives the days; it clears nothing, so each
// caller clears the list first.
void FillDates(forms::ComboBox *list, const std::vector<int32_t> &days)
{
    for (const int32_t day : days)
        modMain::AddDateItem(day, list);
}

} // namespace

// ---- drop-down lists ------------------------------------------------------------------------

void FillExpCategCombo(forms::ComboBox *list)
{
    // A null list leaves nothing to fill: this and every other filler here returns at once.
    if (!list)
        return;
    list->Clear();
    for (const modDBchr::NamedId &row : modDBchr::ExpCategRows()) {
        list->AddItem(row.name);
        // NewIndex is the index of the item just added, so each category name carries its own id
        // as item data, narrowed to int.
        list->SetItemData(list->NewIndex(), static_cast<int>(row.id));
    }
}

void FillPayeeCombo(forms::ComboBox *list)
{
    if (!list)
        return;
    list->Clear();
    for (const QString &payee : modDBchr::PayeeNames())
        list->AddItem(payee);
}

void FillDailyDatesCombo(forms::ComboBox *list, const QString &query)
{
    if (!list)
        return;
    list->Clear();
    FillDates(list, modDBchr::DailyDays(query));
}

void FillExpDatesCombo(forms::ComboBox *list, const QString &query)
{
    if (!list)
        return;
    list->Clear();
    FillDates(list, modDBchr::ExpDays(query));
}

int32_t FillRecordedDatesCombo(forms::ComboBox *list)
{
    if (!list)
        return 0;
    list->Clear();
    std::vector<int32_t> days;
    QString why;
    // A non-zero error still leaves in days whatever could be read, and the caller gets that error
    // back (0 for a null list).
    const int32_t error = modDBchr::RecordedDays(days, &why);
    // The list shows the days that could be read.
    if (error != 0)
        qCWarning(lcUi, "the days with entries: error %d: %s", error, qPrintable(why));
    // With no days to show, the list stays cleared and its signals and painting are never touched.
    if (days.empty())
        return error;
    // The list does not paint or resize item by item while it fills.
    const bool blocked = list->blockSignals(true);
    list->setUpdatesEnabled(false);
    FillDates(list, days);
    list->setUpdatesEnabled(true);
    list->blockSignals(blocked);
    return error;
}

// ---- the project tree -------------------------------------------------------------------------

void FillProjectTree(forms::TreeView *tree, bool tasksOnly, bool expensesOnly)
{
    if (!tree)
        return;
    tree->Clear();
    // Each project becomes a bold top-level node with its id as tag text; its tasks go beneath it.
    // Note the swapped argument order of FillTaskNodes (expensesOnly before tasksOnly).
    for (const modDBchr::NamedId &project : modDBchr::ProjectRows(expensesOnly)) {
        forms::Node *node = tree->Add(nullptr, forms::TreeView::Last, QString(), project.name,
                                      QStringLiteral("work_closed"));
        node->SetBold(true);
        node->SetExpandedImage(QStringLiteral("work_open"));
        node->SetTag(IdText(project.id));
        FillTaskNodes(tree, project.id, node, expensesOnly, tasksOnly);
    }
}

void FillTaskNodes(forms::TreeView *tree, double projID, forms::Node *projNode, bool expensesOnly, bool tasksOnly)
{
    if (!tree || !projNode)
        return;
    for (const modDBchr::NamedId &task : modDBchr::TaskRows(projID, expensesOnly)) {
        forms::Node *node;
        // With tasksOnly the tasks are the leaves a person picks; otherwise each task is a folder
        // holding its categories.
        if (tasksOnly) {
            node = tree->Add(projNode, forms::TreeView::Child, QString(), task.name, QStringLiteral("act_normal"),
                             QStringLiteral("act_sel"));
            node->SetTag(IdText(task.id));
        } else {
            node = tree->Add(projNode, forms::TreeView::Child, QString(), task.name, QStringLiteral("folder_closed"));
            node->SetExpandedImage(QStringLiteral("folder_open"));
            node->SetTag(IdText(task.id));
            FillCategNodes(tree, task.id, node);
        }
    }
}

void FillCategNodes(forms::TreeView *tree, double taskID, forms::Node *taskNode)
{
    if (!tree || !taskNode)
        return;
    for (const modDBchr::NamedId &category : modDBchr::TaskCategRows(taskID)) {
        forms::Node *node = tree->Add(taskNode, forms::TreeView::Child, QString(), category.name,
                                      QStringLiteral("act_normal"), QStringLiteral("act_sel"));
        node->SetTag(IdText(category.id));
    }
}

std::optional<std::vector<rowtypes::RowId>> TreePathIds(const forms::Node *node)
{
    std::vector<rowtypes::RowId> ids;
    // The walk goes from the node up to its root, so the ids run leaf first: a category under a
    // task under a project gives category, task, project. A null node gives an empty list.
    for (const forms::Node *n = node; n; n = n->Parent()) {
        const std::optional<rowtypes::RowId> id = rowtypes::IdFromText(n->Tag());
        // One tag that is not an id spoils the whole path: nothing is returned rather than a
        // shorter list.
        if (!id) {
            qCWarning(lcUi) << "a node of the project tree whose tag is no id:" << n->Text() << n->Tag();
            return std::nullopt;
        }
        ids.push_back(*id);
    }
    return ids;
}

} // namespace ui
