#include "ui/Frame.h"
#include "ui/SettingsListener.h"

namespace ui {

namespace {
// Set as the program starts, when the frame library installs its main window; without it
// there is no frame.
FrameProvider g_provider = nullptr;
SettingsListener *g_settingsListener = nullptr;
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

SettingsListener *TheSettingsListener()
{
    return g_settingsListener;
}

void SetSettingsListener(SettingsListener *listener)
{
    g_settingsListener = listener;
}

void RemoveSettingsListener(SettingsListener *listener)
{
    if (g_settingsListener == listener)
        g_settingsListener = nullptr;
}

} // namespace ui
