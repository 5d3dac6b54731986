#pragma once
// The windows' lists filled from the store: the editors' drop-down lists and the project tree.
// Each filler empties its list first; when the database fails part-way the list keeps the items
// read before the failure.
#include "base/RowTypes.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace forms {
class ComboBox;
class Node;
class TreeView;
} // namespace forms

namespace ui {

// The current user's expense categories by name: text the trimmed name, item data cExpID.
void FillExpCategCombo(forms::ComboBox *list);
// Every distinct payee of the current user's expenses, trimmed, once, in name order; empty and
// Null payees are left out. No item data.
void FillPayeeCombo(forms::ComboBox *list);
// The days that have entries (or expenses), once each, in day order: text the date
// (ShortDateText), item data the day key. A non-empty query replaces the default one; it must
// return day keys in its first column, ordered.
void FillDailyDatesCombo(forms::ComboBox *list, const QString &query = QString());
void FillExpDatesCombo(forms::ComboBox *list, const QString &query = QString());
// One item per day that has recorded entries, in day order, as FillDailyDatesCombo; returns 0
// or the engine's error number (the days read before a failure stay listed).
int32_t FillRecordedDatesCombo(forms::ComboBox *list);

// Empties the tree and fills it with the current user's projects in name order (bold; images
// "work_closed" / expanded "work_open"), under each its tasks and, unless tasksOnly, under
// each task its categories. Task nodes: "folder_closed" / expanded "folder_open", or with
// tasksOnly "act_normal" / selected "act_sel". Category nodes: "act_normal" / selected
// "act_sel". With expensesOnly, projects and tasks on which expenses are disabled are left
// out. Each node's tag is its id as decimal digits. The caller attaches the image list.
void FillProjectTree(forms::TreeView *tree, bool tasksOnly, bool expensesOnly);
// One project's tasks below its node (and their categories unless tasksOnly).
void FillTaskNodes(forms::TreeView *tree, double projID, forms::Node *projNode, bool expensesOnly,
                   bool tasksOnly);
// One task's categories below its node (a link to an unknown category gives an empty text).
void FillCategNodes(forms::TreeView *tree, double taskID, forms::Node *taskNode);

// The ids of a node of the project tree and of the nodes above it, the node's own first (a
// category, its task, its project). None, and a warning in the log, when a tag on the way is
// no id (an id too large to be held exactly is written as digits that read back as none):
// such a node is no choice.
std::optional<std::vector<rowtypes::RowId>> TreePathIds(const forms::Node *node);

} // namespace ui
