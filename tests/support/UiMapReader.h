#pragma once
// The program's window map (TARV_UI_MAP, written by testhooks/UiMap.cpp) read back by the tests
// that start the real program: where its windows, widgets, rows, menu items and tray icon are on
// the screen and what they show. Only reading: nothing here touches the program.
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace uimap {

// One line of the window map: "kind path class x y w h enabled text extra".
struct UiItem {
    QString kind;   // window, widget, item, cell, action, tray
    QString path;   // objectNames from the top window down, joined by "/"
    QString cls;    // class name; "row,col" for cells; "node" for tree rows; "menu"/"menubar"
    QRect rect;     // global screen pixels
    bool enabled = false;
    QString text;
    QString extra;  // window id, the action's objectName; tree rows: "selected", "checked"
    bool minimized = false; // a window minimised to the taskbar, a document area's frame to a bar
    int depth = 0;  // tree rows: 0 for a top node, 1 below it ... (worked out from the indent)
    QString treePath; // tree rows: the texts from the top node down, joined by " / "

    QPoint Centre() const { return rect.center(); }
    int Row() const { return cls.section(QLatin1Char(','), 0, 0).toInt(); }
    int Col() const { return cls.section(QLatin1Char(','), 1, 1).toInt(); }
    // The text without the "&" of an accelerator.
    QString Plain() const;
};

class UiMap {
public:
    QList<UiItem> items;
    QDateTime written;
    bool stale = false; // no map was written after the last action (the program is busy)

    bool Empty() const { return items.isEmpty(); }
    // The window or widget whose path is name or ends with "/" + name (first match).
    const UiItem *Widget(const QString &name) const;
    bool Has(const QString &name) const { return Widget(name) != nullptr; }
    // The first item that pred accepts (nullptr when none).
    const UiItem *Find(const std::function<bool(const UiItem &)> &pred) const;
    QString Text(const QString &name) const;
    // The cells of the grid whose path ends with grid.
    QList<UiItem> Cells(const QString &grid) const;
    const UiItem *Cell(const QString &grid, const QString &text, int col = -1) const;
    int RowOf(const QString &grid, const QString &text, int col) const;
    // The rows of the tree whose path ends with tree, with their depth and tree path.
    QList<UiItem> TreeRows(const QString &tree) const;
    std::optional<UiItem> TreeRow(const QString &tree, const QString &treePath) const;
    // A menu item (of a popup menu or a menu bar) by its objectName or its text without "&".
    const UiItem *Action(const QString &nameOrText, const QString &cls = QString()) const;
    const UiItem *Tray() const;
    // A point of the tray icon that no balloon covers, as a person would aim at the part of
    // the icon they can see (the centre when nothing lies over it).
    QPoint TrayPoint() const;
    // The part of item that is not cut off by the windows and areas it lies in (its
    // ancestors in the map, less the scroll bars of a scrolled area). Empty when none.
    QRect VisibleRect(const UiItem &item) const;
    // The first widget drawn over the part of item in view, within its window: one stacked
    // above it or above one of its ancestors (nullptr when nothing covers it). item is one of
    // this map's items.
    const UiItem *Covering(const UiItem &item) const;
    // The scrolled area around item whose scroll bars move it into view ("" when none).
    QString ScrollAreaOf(const UiItem &item) const;
    // The whole map as text, for failure messages.
    QString Dump() const;
};

UiMap ReadUiMap(const QString &file);

// Text as the map shows it: line breaks (CR LF or LF) become the two characters "\n".
QString AsShown(QString text);

} // namespace uimap
