/*
 * Parses the tab-separated window map into UiItems and answers the tests' questions about it:
 * which item a name, grid cell, tree row, menu action or tray icon refers to, and which part of an
 * item can really be seen and clicked. ReadUiMap fills UiMap::items in file order, and each lookup
 * walks that list from the front and returns the first match, so file order settles ties. TreeRows
 * works out depth and tree path from the rows' indents. VisibleRect, Covering and ScrollAreaOf
 * combine path prefixes with screen rectangles to reason about clipping, stacking and scrolling.
 */
#include "tests/support/UiMapReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace uimap {

// Every '&' is removed, so "Save &As" gives "Save As" and a doubled "&&" loses both characters.
QString UiItem::Plain() const
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

namespace {

// The "/" must come right before name, so "main/lstTimers" matches "lstTimers" but
// "main/xlstTimers" does not. A name that holds slashes matches a tail of several segments.
bool PathEndsWith(const QString &path, const QString &name)
{
    return path == name || path.endsWith(QLatin1Char('/') + name);
}

} // namespace

// Only window and widget kinds count, so a cell or tree row that has the same path is passed over.
// When several paths end with name, the earliest in the file wins.
const UiItem *UiMap::Widget(const QString &name) const
{
    for (const UiItem &i : items)
        if ((i.kind == QLatin1String("widget") || i.kind == QLatin1String("window")) && PathEndsWith(i.path, name))
            return &i;
    return nullptr;
}

const UiItem *UiMap::Find(const std::function<bool(const UiItem &)> &pred) const
{
    for (const UiItem &i : items)
        if (pred(i))
            return &i;
    return nullptr;
}

// Gives an empty string both when no widget matches and when the widget's text is empty; Has tells
// these apart.
QString UiMap::Text(const QString &name) const
{
    const UiItem *w = Widget(name);
    return w ? w->text : QString();
}

// Cells keep map order and carry the grid's own path; their row and column are in cls (see Row and
// Col).
QList<UiItem> UiMap::Cells(const QString &grid) const
{
    QList<UiItem> out;
    for (const UiItem &i : items)
        if (i.kind == QLatin1String("cell") && PathEndsWith(i.path, grid))
            out << i;
    return out;
}

// A negative col accepts any column. text is compared exactly, so a cell with a line break must be
// looked up in the form AsShown gives.
const UiItem *UiMap::Cell(const QString &grid, const QString &text, int col) const
{
    for (const UiItem &i : items)
        if (i.kind == QLatin1String("cell") && PathEndsWith(i.path, grid) && i.text == text && (col < 0 || i.Col() == col))
            return &i;
    return nullptr;
}

// -1 when no cell matches, whatever col is.
int UiMap::RowOf(const QString &grid, const QString &text, int col) const
{
    const UiItem *c = Cell(grid, text, col);
    return c ? c->Row() : -1;
}

// The rows are copies, so the depth and treePath written below never change the map's own items.
QList<UiItem> UiMap::TreeRows(const QString &tree) const
{
    QList<UiItem> rows;
    for (const UiItem &i : items)
        if (i.kind == QLatin1String("item") && PathEndsWith(i.path, tree))
            rows << i;
    if (rows.isEmpty())
        return rows;
    // The rows come in display order; a deeper row starts further right.
    QList<int> lefts;
    // lefts ends up as the distinct x positions, sorted, and a row's depth is the index of its x
    // in it. For x values 10, 30, 30, 10, 50 this gives lefts {10, 30, 50} and depths 0, 1, 1, 0,
    // 2. A level with no row in the map is not counted.
    for (const UiItem &r : rows)
        if (!lefts.contains(r.rect.x()))
            lefts << r.rect.x();
    std::sort(lefts.begin(), lefts.end());
    QStringList chain;
    // chain holds the texts of the current row's ancestors. It is cut back to the row's depth
    // before the row's own text is added, so rows "A" (0), "B" (1), "C" (0) get the paths "A", "A
    // / B" and "C".
    for (UiItem &r : rows) {
        r.depth = int(lefts.indexOf(r.rect.x()));
        while (chain.size() > r.depth)
            chain.removeLast();
        while (chain.size() < r.depth)
            chain << QString(); // the parent is scrolled out of view
        chain << r.text;
        r.treePath = chain.join(QStringLiteral(" / "));
    }
    return rows;
}

// The tree rows are worked out again on each call, and a copy is returned, not a pointer into the
// map.
std::optional<UiItem> UiMap::TreeRow(const QString &tree, const QString &treePath) const
{
    for (const UiItem &r : TreeRows(tree))
        if (r.treePath == treePath)
            return r;
    return std::nullopt;
}

// An empty cls accepts any class. An action matches either by its objectName, kept in extra, or by
// its text without '&'.
const UiItem *UiMap::Action(const QString &nameOrText, const QString &cls) const
{
    for (const UiItem &i : items)
        if (i.kind == QLatin1String("action") && (cls.isEmpty() || i.cls == cls)
            && (i.extra == nameOrText || i.Plain() == nameOrText))
            return &i;
    return nullptr;
}

const UiItem *UiMap::Tray() const
{
    for (const UiItem &i : items)
        if (i.kind == QLatin1String("tray"))
            return &i;
    return nullptr;
}

// The search starts from the whole icon. Each balloon window that overlaps the icon narrows best
// to the largest strip still left free beside that balloon. For an icon at (0,0) of 20x20 under a
// balloon that covers y 0 to 11, only the strip below is valid: (0,12) of 20x8, whose centre is
// (9,15).
QPoint UiMap::TrayPoint() const
{
    const UiItem *icon = Tray();
    if (!icon)
        return QPoint();
    const QRect r = icon->rect;
    QRect best = r;
    for (const UiItem &w : items) {
        if (w.kind != QLatin1String("window") || w.cls != QLatin1String("QBalloonTip") || !w.rect.intersects(r))
            continue;
        // The strips of the icon left free above, below, left and right of the balloon.
        const QRect strips[] = {
            QRect(QPoint(r.left(), r.top()), QPoint(r.right(), w.rect.top() - 1)),
            QRect(QPoint(r.left(), w.rect.bottom() + 1), QPoint(r.right(), r.bottom())),
            QRect(QPoint(r.left(), r.top()), QPoint(w.rect.left() - 1, r.bottom())),
            QRect(QPoint(w.rect.right() + 1, r.top()), QPoint(r.right(), r.bottom())),
        };
        // A null QRect has zero area, so the first valid strip always beats it; later strips
        // replace it only when larger.
        QRect free;
        for (const QRect &s : strips) {
            const QRect in = s & best;
            if (in.isValid() && in.width() * in.height() > free.width() * free.height())
                free = in;
        }
        if (!free.isValid())
            return r.center(); // wholly covered: the click goes to the balloon and closes it
        best = free;
    }
    return best.center();
}

QRect UiMap::VisibleRect(const UiItem &item) const
{
    // own marks items that are widgets or windows themselves, so they are not clipped a second
    // time by their own rectangle as a view.
    const bool own = item.kind == QLatin1String("widget") || item.kind == QLatin1String("window");
    // Only the window the item is in clips it (a pop-up menu is a window of its own, although
    // its path runs through the window that opened it).
    QString top;
    // top ends as the longest window path that is the item's path or one of its prefixes. For an
    // item "main/menu/act" with windows "main" and "main/menu", top is "main/menu", so main's
    // widgets do not clip the menu.
    for (const UiItem &w : items)
        if (w.kind == QLatin1String("window") && !w.path.isEmpty() && w.path.size() > top.size()
            && (item.path == w.path || item.path.startsWith(w.path + QLatin1Char('/'))))
            top = w.path;
    QRect r = item.rect;
    for (const UiItem &a : items) {
        if (a.kind != QLatin1String("widget") && a.kind != QLatin1String("window"))
            continue;
        // When no enclosing window is in the map, top stays empty and every ancestor clips the
        // item.
        if (!top.isEmpty() && a.path != top && !a.path.startsWith(top + QLatin1Char('/')))
            continue;
        const bool ancestor = item.path.startsWith(a.path + QLatin1Char('/'));
        // A row or cell lies within its own view as well.
        const bool view = !own && a.path == item.path;
        if (a.path.isEmpty() || (!ancestor && !view))
            continue;
        QRect area = a.rect;
        // The scroll bars of an area cover its edges.
        for (const UiItem &bar : items) {
            // A scroll bar container belongs to area a only when a's path is the bar's path less
            // its last segment, that is, a direct child. A horizontal container cuts the area's
            // bottom, a vertical one its right edge.
            if (bar.kind != QLatin1String("widget") || bar.path.section(QLatin1Char('/'), 0, -2) != a.path)
                continue;
            if (bar.path.endsWith(QLatin1String("/qt_scrollarea_hcontainer")))
                area.setBottom(std::min(area.bottom(), bar.rect.top() - 1));
            else if (bar.path.endsWith(QLatin1String("/qt_scrollarea_vcontainer")))
                area.setRight(std::min(area.right(), bar.rect.left() - 1));
        }
        // Rectangles that do not overlap give an empty result, which is the "none visible" case.
        r &= area;
    }
    return r;
}

const UiItem *UiMap::Covering(const UiItem &item) const
{
    // Only a reference into items gives a position here, and the scan for covering widgets starts
    // just after it, since later widgets are stacked higher.
    const qsizetype at = &item - items.constData();
    if (at < 0 || at >= items.size())
        return nullptr;
    const QRect shown = VisibleRect(item);
    // The map lists a parent's widgets from the bottom up, each followed by its own: a widget
    // after item whose parent is an ancestor of item is stacked above item's branch.
    for (qsizetype i = at + 1; i < items.size(); ++i) {
        const UiItem &a = items[i];
        if (a.kind != QLatin1String("widget"))
            continue;
        const QString parent = a.path.section(QLatin1Char('/'), 0, -2);
        // Skipped: top-level widgets, whose parent path is empty; widgets whose parent is not an
        // ancestor of item, which lie in another branch; and item's own descendants, which are
        // drawn as part of it.
        if (parent.isEmpty() || !item.path.startsWith(parent + QLatin1Char('/'))
            || a.path.startsWith(item.path + QLatin1Char('/')))
            continue;
        // The widget is tested against the visible part only, so one that overlaps just the
        // clipped-off part does not count as covering.
        if (a.rect.intersects(shown))
            return &a;
    }
    return nullptr;
}

QString UiMap::ScrollAreaOf(const UiItem &item) const
{
    QString best;
    for (const UiItem &bar : items) {
        if (bar.kind != QLatin1String("widget"))
            continue;
        if (!bar.path.endsWith(QLatin1String("/qt_scrollarea_hcontainer")) && !bar.path.endsWith(QLatin1String("/qt_scrollarea_vcontainer")))
            continue;
        const QString area = bar.path.section(QLatin1Char('/'), 0, -2);
        // A widget whose path equals the area's path is the area itself and is not inside it, but
        // a cell or row with that path lies within it. Among nested areas the longest path, the
        // innermost, wins.
        const bool within = item.path.startsWith(area + QLatin1Char('/'))
                            || (item.path == area && item.kind != QLatin1String("widget") && item.kind != QLatin1String("window"));
        if (within && area.size() > best.size())
            best = area;
    }
    return best;
}

// The first line gives the map's time and, when stale is set, says no map came after the last
// action; then one line per item.
QString UiMap::Dump() const
{
    QStringList out;
    out << QStringLiteral("(map written %1%2)")
               .arg(written.toString(QStringLiteral("HH:mm:ss.zzz")),
                    stale ? QStringLiteral("; none written since the last action: the program is busy") : QString());
    for (const UiItem &i : items)
        out << QStringLiteral("%1 %2 [%3] (%4,%5 %6x%7)%8 \"%9\" %10%11")
                   .arg(i.kind, i.path, i.cls)
                   .arg(i.rect.x())
                   .arg(i.rect.y())
                   .arg(i.rect.width())
                   .arg(i.rect.height())
                   .arg(i.enabled ? QString() : QStringLiteral(" disabled"), i.text, i.extra,
                        i.minimized ? QStringLiteral(" minimized") : QString());
    return out.join(QLatin1Char('\n'));
}

// A file that cannot be opened gives an empty map with a null time. Lines with fewer than nine
// tab-separated fields are skipped, a number field that does not parse becomes 0, and enabled is
// set only by the exact text "1".
UiMap ReadUiMap(const QString &file)
{
    UiMap map;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return map;
    map.written = QFileInfo(f).lastModified();
    for (const QByteArray &raw : f.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        const QStringList p = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        if (p.size() < 9)
            continue;
        UiItem i;
        i.kind = p[0];
        i.path = p[1];
        i.cls = p[2];
        i.rect = QRect(p[3].toInt(), p[4].toInt(), p[5].toInt(), p[6].toInt());
        i.enabled = p[7] == QLatin1String("1");
        i.text = p[8];
        i.extra = p.size() > 9 ? p[9] : QString();
        i.minimized = p.size() > 10 && p[10] == QLatin1String("minimized");
        map.items << i;
    }
    return map;
}

QString AsShown(QString text)
{
    // CR LF is replaced first so it becomes a single "\n", and only after that are lone CRs
    // dropped. Tabs become spaces because ReadUiMap splits lines on tabs. "a\r\nb\tc" gives "a\nb
    // c" with a literal backslash and n.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

} // namespace uimap
