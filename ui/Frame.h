#pragma once
// What a window may ask of the frame (the main window), and nothing more: the windows never
// touch a widget of the frame and never include it. The frame library provides the main window
// behind this interface (frmMain implements it).
#include <QRect>

namespace ui {

class Frame {
public:
    virtual ~Frame() = default;

    // The main window's outer rectangle on the screen, its frame included.
    virtual QRect OuterRect() const = 0;
};

// The frame, the main window loaded first when it is not loaded yet; nullptr only in a program
// without a frame.
Frame *TheFrame();
// The frame while the main window is loaded, else nullptr.
Frame *LoadedFrame();

// How the frame library hands in its main window: with load true it loads the window when it
// is not loaded yet, with load false it gives nullptr then.
using FrameProvider = Frame *(*)(bool load);
void SetFrameProvider(FrameProvider provider);

} // namespace ui
