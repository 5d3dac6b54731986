#pragma once
// The category a node of the project tree stands for, read from the node and its task and
// project above it. The tree's tags are the one place the timers' windows read ids as text.
#include "recorder/TimerModel.h"

#include <optional>

namespace forms {
class Node;
} // namespace forms

// The category, task and project of a category node (the third level of the tree), with their
// names and ids. None for any other node, and for a node whose own tag, or its task's or its
// project's, is no id (logged): such a node is not taken for a timer.
std::optional<TimerModel::Category> CategoryOfNode(const forms::Node *node);
