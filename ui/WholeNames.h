#pragma once
// Names of projects and tasks (up to 60 characters each) in the editors' labels and trees:
// shown whole where the room allows, and whole as a tooltip where a name is longer than its
// room, so that a person can always read the name that was chosen.
#include <QString>

namespace forms {
class Label;
class TreeView;
} // namespace forms

namespace ui {

// Shows name in label; the label's tooltip holds the whole name when it is wider than the
// label's room, and is empty otherwise (or for no name).
void ShowWholeName(forms::Label *label, const QString &name);

// Gives every node of tree whose name is wider than the room the tree's area gives it (after
// its indent and its picture) its whole name as a tooltip, and every other node none. Run
// again after the tree is filled or resized.
void TipLongNodes(forms::TreeView *tree);

} // namespace ui
