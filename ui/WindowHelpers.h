#pragma once
// Helpers that several windows share (namespace modMain): placing windows, the help page of a
// window, opening files, trees and lists, time boxes, and the overlap check of a time span.
#include "base/modMain.h"

#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QMenuBar;
class QVBoxLayout;
class QWidget;

namespace forms {
class ComboBox;
class Node;
class TreeView;
} // namespace forms

namespace modMain {

// ---- windows ----------------------------------------------------------------------------

// A window's load goes on past a step that fails: the failure skips only that step and is
// written to the window's log as "a step of <what>: <reason>".
void LoadStep(const QLoggingCategory &log, const char *what, const std::function<void()> &step);

// A window's rectangle on the screen in pixels; Right and Bottom lie just past the window.
struct WindowRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};
// Filled by GetFormRect; the help window places itself beside the main window with it.
extern WindowRect FormRect;

// Stores the window's outer rectangle on the screen (its frame included) in FormRect. A
// control inside a window gives its own rectangle in screen pixels.
void GetFormRect(QWidget *window);

// Places a window as the desktop's window-position call does. insertAfter: -1 top-most, -2 no
// longer top-most, 0 to the front, 1 to the back. x, y, width and height are screen pixels of
// the outer window. flags: 0x1 keep the size, 0x2 keep the place, 0x4 keep the stacking
// (insertAfter is ignored), 0x10 do not activate, 0x40 show, 0x80 hide.
void SetFormPos(QWidget *window, int32_t insertAfter, int32_t x, int32_t y, int32_t width,
                int32_t height, int32_t flags);

// A window laid out as one column without margins under its menu bar ("mnuBar"); answers the
// column, which the window fills.
QVBoxLayout *ColumnUnderMenuBar(QWidget *window, QMenuBar *&mnuBar);

// Fading windows: Qt's window opacity serves for layered windows. MakeLayered prepares a
// window for it, SetAlpha sets its opacity (0 transparent .. 255 opaque).
void MakeLayered(QWidget *window);
void SetAlpha(QWidget *window, uint8_t alpha);

// Opens a file or an address with the desktop's handler; a relative file name is taken from
// the program folder. The outcome is not reported.
void ShellOpen(QWidget *owner, const QString &fileOrAddress);

// ---- time boxes ---------------------------------------------------------------------------

// Fills three text boxes with whole hours, whole minutes and the remaining seconds, without
// leading zeros. Any box may be null.
void SecsToTimeBoxes(double secs, QLineEdit *hourBox, QLineEdit *minuteBox, QLineEdit *secondBox);

// ---- trees and lists --------------------------------------------------------------------

// 2 for a node that has a grandparent (a category under a task under a project), 1 for a node
// with a parent only, 0 for a root node (and for no node).
int16_t NodeLevel(const forms::Node *node);

// Finds the first node (in the order the nodes were added) whose tag is parentTag and that has
// a child whose tag is childTag (a project may carry the same id as a task); scrolls the parent
// into view, expands and selects that child and shows the tree. When there is no such pair
// nothing changes.
void SelectNodeByTag(forms::TreeView *tree, const QString &parentTag, const QString &childTag);

// Appends the date of the day key (ShortDateText) with the key as its item data; returns the
// new item's index. It does not look for an item that is already there.
int16_t AddDateItem(int32_t dayKey, forms::ComboBox *combo);

// The index of the first item whose text equals the trimmed text (case counts), or whose item
// data equals value; -1 when there is none.
int16_t FindComboText(const QString &text, const forms::ComboBox *combo);
int16_t FindComboData(int32_t value, const forms::ComboBox *combo);

// Tells the person which overlap rule of OverlapRule a span broke: 1 the start lies inside an
// entry (string 1003, critical icon), 2 the end does (1004), 3 the span covers an entry (1005),
// 4 the span lies inside one (1006). Any other rule tells nothing.
void TellOverlap(int16_t rule);

} // namespace modMain
