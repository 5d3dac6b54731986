#pragma once
// Showing a top-level window again in its normal state after it was minimised and hidden, and
// the mouse presses on the program's other windows while one window keeps the input.
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace forms {

// Brings top back in its normal state (neither minimised, maximised nor full screen) and shows
// it. A window that was minimised while hidden is told to the window system as a normal
// window before it is mapped again: the toolkit would map it first and correct its hints only
// afterwards, so that a window manager reading them in between puts it back as an icon.
void ShowNormal(QWidget *top);

// Brings top back in front of the program's windows and activates it: in its normal state when it
// was minimised or hidden, and on the desktop the person looks at when the window manager had
// put it on another one.
void BringToFront(QWidget *top);

// While the returned object lives, pressed runs (from the event loop, after the press) each time
// a mouse button goes down on a window of the program other than top. A window that a modal
// window blocks swallows such a press without any event of the toolkit, so this is how the modal
// window learns that the person wants the program. It sees the presses the X server delivers;
// without an X server (the offscreen platform) it sees none.
std::unique_ptr<QObject> WatchPressesBesides(QWidget *top, std::function<void()> pressed);

}
