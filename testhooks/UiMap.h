#pragma once
// The window map for automated desktop tests: one line per visible named widget, row of its
// lists, item of its open menus and tray icon, tab-separated: kind, path of object names, class
// (for a list's row what it is: node, tab, menu, or a cell's row and column), x, y, width,
// height on the screen, enabled (1 or 0), text (never a password box's), and an extra (a
// window's X id, the marks of a node or tab, an action's object name).
#include <QString>

namespace uimap {

// Writes the map of every visible window into file, replacing what it held.
void WriteMap(const QString &file);

} // namespace uimap
