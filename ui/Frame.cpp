#include "ui/Frame.h"

namespace ui {

namespace {
// A plain pointer, set before main() runs by the frame library's provider: it must not depend
// on the order in which the libraries' variables are made.
FrameProvider g_provider = nullptr;
} // namespace

Frame *TheFrame()
{
    return g_provider ? g_provider(true) : nullptr;
}

Frame *LoadedFrame()
{
    return g_provider ? g_provider(false) : nullptr;
}

void SetFrameProvider(FrameProvider provider)
{
    g_provider = provider;
}

} // namespace ui
