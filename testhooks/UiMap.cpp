// The window map that UiProbe.cpp keeps up to date for automated desktop tests: one line per
// visible named widget (and per visible row of its lists, item of its open menus and tray
// icon), with its place on the screen, so that a test driving the keyboard and mouse from
// outside knows where to click.
#include "testhooks/UiMap.h"

#include "platform/fs/FileSystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

namespace uimap {

namespace {

// Keeps each value to one field of one line, because tabs separate the columns. A label reading
// "Line one", newline, "Line two" comes out as Line one\nLine two, with a literal backslash and n.
QString Clean(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QString());
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

// The first matching type decides the text, in this order. A widget of none of these types yields
// its title only when it is a window, and an empty string otherwise.
QString TextOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    // A password box's text never: the options window's holds the stored password in clear.
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (w->isWindow())
        return w->windowTitle();
    return QString();
}

// The columns are kind, path, class, x, y, width, height, enabled 1 or 0, text and extra, plus a
// state column only when state is not empty. A line therefore has ten or eleven columns.
void Line(QStringList &out, const QString &kind, const QString &path, const QString &cls, QRect r,
          bool enabled, const QString &text, const QString &extra = QString(), const QString &state = QString())
{
    QStringList columns{kind, path, cls, QString::number(r.x()), QString::number(r.y()),
                        QString::number(r.width()), QString::number(r.height()),
                        enabled ? QStringLiteral("1") : QStringLiteral("0"), Clean(text), Clean(extra)};
    if (!state.isEmpty())
        columns << state;
    out << columns.join(QLatin1Char('\t'));
}

// Skips unnamed widgets: a named button inside an unnamed frame of the window "frmSynch" gives
// "frmSynch/btnExit". A widget with no names above it gives "".
QString PathOf(const QWidget *w)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            parts.prepend(p->objectName());
    return parts.join(QLatin1Char('/'));
}

// Only the top-left corner is mapped to the screen. A 80x20 rect at 10,5, in a widget whose origin
// lies at 100,200 on the screen, becomes 110,205, still 80x20.
QRect GlobalRect(const QWidget *w, QRect local)
{
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

// A hidden widget is left out with everything below it, and an unnamed widget that is not a window
// gets no line of its own, though its rows and children still do.
void Describe(QStringList &out, QWidget *w)
{
    if (!w->isVisible())
        return;
    const QString path = PathOf(w);
    if (!w->objectName().isEmpty() || w->isWindow()) {
        // A window, or a frame of a document area, minimised to the taskbar or to a bar: still
        // "visible" to Qt, so the map says it.
        Line(out, w->isWindow() ? QStringLiteral("window") : QStringLiteral("widget"), path,
             QString::fromLatin1(w->metaObject()->className()), GlobalRect(w, w->rect()), w->isEnabled(),
             TextOf(w), w->isWindow() ? QString::number(qulonglong(w->winId())) : QString(),
             w->isMinimized() ? QStringLiteral("minimized") : QString());
    }
    // The iterator also visits items under collapsed nodes. Those get an invalid rect, and rows
    // scrolled out fail the intersects test, so only rows on screen are listed.
    if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect r = tree->visualItemRect(*it);
            if (!r.isValid() || !tree->viewport()->rect().intersects(r))
                continue;
            QStringList marks;
            if ((*it)->isSelected())
                marks << QStringLiteral("selected");
            if ((*it)->checkState(0) == Qt::Checked)
                marks << QStringLiteral("checked");
            Line(out, QStringLiteral("item"), path, QStringLiteral("node"),
                 GlobalRect(tree->viewport(), r), true, (*it)->text(0), marks.join(QLatin1Char(' ')));
        }
    } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
        // A cell's class column is "row,col", such as "2,0". A cell with no item gives empty text.
        for (int row = 0; row < table->rowCount(); ++row)
            for (int col = 0; col < table->columnCount(); ++col) {
                if (table->isColumnHidden(col) || table->columnWidth(col) == 0)
                    continue;
                const QRect r = table->visualRect(table->model()->index(row, col));
                if (!r.isValid() || !table->viewport()->rect().intersects(r))
                    continue;
                QTableWidgetItem *item = table->item(row, col);
                Line(out, QStringLiteral("cell"), path, QStringLiteral("%1,%2").arg(row).arg(col),
                     GlobalRect(table->viewport(), r), true, item ? item->text() : QString());
            }
    } else if (auto *menu = qobject_cast<QMenu *>(w)) {
        // The action's object name goes in extra, so an item can be found by name as well as by
        // its text.
        for (QAction *a : menu->actions()) {
            const QRect r = menu->actionGeometry(a);
            if (a->isSeparator() || !a->isVisible() || !r.isValid())
                continue;
            Line(out, QStringLiteral("action"), path, QStringLiteral("menu"), GlobalRect(menu, r),
                 a->isEnabled(), a->text(), a->objectName());
        }
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        // Every tab is listed, with no viewport test, and the current one is marked selected.
        for (int i = 0; i < tabs->count(); ++i)
            Line(out, QStringLiteral("item"), path, QStringLiteral("tab"), GlobalRect(tabs, tabs->tabRect(i)),
                 tabs->isTabEnabled(i), tabs->tabText(i), i == tabs->currentIndex() ? QStringLiteral("selected") : QString());
    } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
        // Same as a menu's items, but without the separator test.
        for (QAction *a : bar->actions()) {
            const QRect r = bar->actionGeometry(a);
            if (!a->isVisible() || !r.isValid())
                continue;
            Line(out, QStringLiteral("action"), path, QStringLiteral("menubar"), GlobalRect(bar, r),
                 a->isEnabled(), a->text(), a->objectName());
        }
    }
    // Only direct children that are not windows. A child window is reached again as one of the
    // top-level widgets.
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
            Describe(out, cw);
}

} // namespace

// Builds the whole map in memory and replaces file with it in one save.
void WriteMap(const QString &file)
{
    QStringList out;
    for (QWidget *top : QApplication::topLevelWidgets())
        Describe(out, top);
    // Tray icons are not widgets, so Describe never reaches them. They are gathered from the
    // application and from every top-level widget, each icon once.
    QList<QSystemTrayIcon *> icons = qApp->findChildren<QSystemTrayIcon *>();
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QSystemTrayIcon *icon : top->findChildren<QSystemTrayIcon *>())
            if (!icons.contains(icon))
                icons << icon;
    for (QSystemTrayIcon *icon : icons)
        if (icon->isVisible())
            Line(out, QStringLiteral("tray"), icon->objectName(), QStringLiteral("QSystemTrayIcon"),
                 icon->geometry(), true, icon->toolTip());
    // What the windows show is the person's business: the map is its owner's alone, and the
    // save keeps the mode of the file it replaces.
    fsys::MakePrivate(file);
    // QSaveFile replaces file only on commit. When open fails nothing is written and the previous
    // map stays.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    // With nothing visible, the file holds a single empty line.
    f.write(out.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    f.commit();
}

} // namespace uimap
