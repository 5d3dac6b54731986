#pragma once
// How a change of the options reaches the timers window, which holds the hot key and the tray
// icon: the timers window listens while it is loaded, the options window tells whoever
// listens and never touches the timers window itself.

namespace ui {

class SettingsListener {
public:
    virtual ~SettingsListener() = default;
    // The hot key is let go of while the person types a new one, or before a save checks the
    // new one.
    virtual void LetGoOfHotKey() = 0;
    // The hot key in force (HotKeyCode, HotKeyMask) is taken again.
    virtual void TakeHotKey() = 0;
    // The tray icon follows AutoStart; autoStartBefore is the value before the save.
    virtual void ApplyTraySetting(int autoStartBefore) = 0;
};

// The listener in place, nullptr while none is.
SettingsListener *TheSettingsListener();
// A listener enters when it loads and takes itself out (only itself) when it goes.
void SetSettingsListener(SettingsListener *listener);
void RemoveSettingsListener(SettingsListener *listener);

} // namespace ui
