#pragma once
// The window map for automated desktop tests: one line per visible named widget, row of its
// lists, item of its open menus and tray icon, tab-separated: kind, path of object names, class
// (for a list's row what it is: node, tab, menu, or a cell's row and column), x, y, width,
// height on the screen, enabled (1 or 0), text (never a password box's), an extra (a window's
// X id, the marks of a node or tab, an action's object name), and for a window or a document
// area's frame that is minimised an eleventh column "minimized". The widgets of one parent come
// in the order they are stacked, the one drawn on top last (top-level windows in no such order).
#include <QString>

namespace uimap {

// Writes the map of every visible window into file, replacing what it held.
void WriteMap(const QString &file);

} // namespace uimap
